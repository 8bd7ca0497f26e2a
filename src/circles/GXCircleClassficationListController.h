#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "platform/IndexPath.h"

#include <QPointer>

#include <functional>
#include <optional>

// "圈子分类": the category picker of the circle form. The current category is ticked; a tap hands
// the tapped category to the completion and goes back. Openers by name connect to
// classificationChosen().
class GXCircleClassficationListController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString initCode READ initCode WRITE setInitCode)
public:
    using List = GXPagedList<GXCircleClassification>;

    explicit GXCircleClassficationListController(QObject* parent = nullptr);
    ~GXCircleClassficationListController() override;

    QString initCode() const { return _initClassification ? _initClassification->code : QString(); }
    void setInitCode(const QString& code);
    void setInitClassification(const std::optional<GXCircleClassification>& c) { _initClassification = c; }
    void setCompletionBlock(std::function<void(const GXCircleClassification&)> block) {
        _completionBlock = std::move(block);
    }

    List* list() const { return _list; }
    const QList<GXCircleClassification>& array() const;
    // The page the server named next; empty: none.
    QString nextPage() const { return _list ? _list->nextPath() : QString(); }
    std::optional<pf::IndexPath> lastSelected() const { return _lastSelected; }

signals:
    // "codeCat", "nameCat", "countCircle", "descCat" of the picked category.
    void classificationChosen(const QVariantMap& category);
    // The same choice as code and name (what the circle form listens for).
    void chosen(const QString& code, const QString& name);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::TableViewCell* makeCell(pf::TableView* tableView, const GXCircleClassification& category, int row);
    void choose(const GXCircleClassification& category, int row);

    std::optional<GXCircleClassification> _initClassification;
    std::function<void(const GXCircleClassification&)> _completionBlock;
    std::optional<pf::IndexPath> _lastSelected;
    QPointer<List> _list;
};
