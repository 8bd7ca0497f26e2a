#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "platform/IndexPath.h"
#include "platform/Label.h"

#include <QPointer>

#include <functional>
#include <optional>

// "选择圈子": the circles the user may post in, a page of 20 at a time; the current choice carries
// a check mark; a tap hands the circle to the opener and goes back. Openers that reach the screen
// by name connect to circleChosen().
class GXCircleListController final : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString initCircleid READ initCircleid WRITE setInitCircleid)
public:
    explicit GXCircleListController(QObject* parent = nullptr);
    ~GXCircleListController() override;

    QString initCircleid() const { return _initCircleid; }
    void setInitCircleid(const QString& id) { _initCircleid = id; }
    void setFinishBlock(std::function<void(const GXCircle&)> block) { _finishBlock = std::move(block); }

    using List = GXPagedList<GXCircle>;
    // Pages by the path each page names; no pull-down.
    List* list() const { return _list; }
    std::optional<pf::IndexPath> lastSelected() const { return _lastSelected; }

signals:
    // The chosen circle: "idCircle", "nameCircle", "iconCircle".
    void circleChosen(const QVariantMap& circle);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::TableViewCell* makeCell(pf::TableView* table, const GXCircle& circle, int row);
    void choose(const GXCircle& circle, int row);

    QString _initCircleid;
    std::function<void(const GXCircle&)> _finishBlock;
    std::optional<pf::IndexPath> _lastSelected;
    QPointer<List> _list;
};
