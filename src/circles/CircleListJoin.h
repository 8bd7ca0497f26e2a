#pragma once

#include "circles/CircleTabService.h"

#include <QObject>
#include "platform/ViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>

// The operate button of the circle lists (search results, a category's circles): leave, join,
// apply or a toast by the row's relation; the request, its toast, the row's new relation and the
// participation notice; and the notice from anywhere changing the first listed row of its circle.
class CircleListJoin final : public QObject {
    Q_OBJECT
public:
    // rows: the screen's list, read when a notice arrives.
    CircleListJoin(pf::ViewController* screen, std::function<const GXCircleList&()> rows);
    ~CircleListJoin() override;

    // Runs after a join or leave reply has been read, and after an accepted application.
    std::function<void()> afterReply;
    std::function<void()> afterApply;
    // Runs when a notice changed a listed row.
    std::function<void()> rowsChanged;

    void didOperateButtonClicked(const GXCirclePtr& circle);
    void joinOrQuitCircle(const GXCirclePtr& circle, const QString& action);
    // The first row of the notice's circle takes its relation (its member count following it); false
    // when none changed.
    static bool applyNotice(const GXCircleList& rows, const QVariantMap& userInfo);
    int running() const { return _running; }

private:
    void hideProgress();

    QPointer<pf::ViewController> _screen;
    std::function<const GXCircleList&()> _rows;
    int _running = 0;
};
