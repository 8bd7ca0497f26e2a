#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/IndexPath.h"
#include "platform/Label.h"

#include <QPointer>

#include <functional>
#include <optional>

// "选择圈子": the circles the user may post in, a page of 20 at a time; the current choice carries
// a check mark; a tap hands the circle to the opener and goes back. Openers that reach the screen
// by name connect to circleChosen().
class GXCircleListController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString initCircleid READ initCircleid WRITE setInitCircleid)
public:
    explicit GXCircleListController(QObject* parent = nullptr);
    ~GXCircleListController() override;

    QString initCircleid() const { return _initCircleid; }
    void setInitCircleid(const QString& id) { _initCircleid = id; }
    void setFinishBlock(std::function<void(const GXCircle&)> block) { _finishBlock = std::move(block); }

    const QList<GXCircle>& arrCircles() const { return _arrCircles; }
    QString strMoreCircle() const { return _strMoreCircle; }
    std::optional<pf::IndexPath> lastSelected() const { return _lastSelected; }
    bool hasGetNilList() const { return _hasGetNilList; }
    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labBlank() const { return _labBlank; }

    void downloadCircles();
    void downloadMoreCircles();
    void downloadCircleWithURL(const QString& url);
    void reloadMore() { downloadMoreCircles(); }
    void doneLoadingMore();

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) override;

signals:
    // The chosen circle: "idCircle", "nameCircle", "iconCircle".
    void circleChosen(const QVariantMap& circle);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress();
    void hideProgress();

    QString _initCircleid;
    std::function<void(const GXCircle&)> _finishBlock;
    QList<GXCircle> _arrCircles;
    QString _strMoreCircle;
    std::optional<pf::IndexPath> _lastSelected;
    bool _hasGetNilList = false;
    int _progressShown = 0;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labBlank;
};
