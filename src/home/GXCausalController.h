#pragma once

#include "feed/DCDelegate.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableViewDelegate.h"

#include <QList>

#include <memory>

class GXDynamicPost;
class GXPullRefreshTableView;
struct RecommendPage;

// The recommended posts as a screen ("串门"): a pull-down brings the posts newer than the first
// one shown, paging the older ones; nothing is kept between visits.
class GXCausalController : public GXController, public GXPullRefreshTableViewDelegate, public DCDelegate {
    Q_OBJECT
public:
    explicit GXCausalController(QObject* parent = nullptr);
    ~GXCausalController() override;

    GXPullRefreshTableView* DataTable() const { return _table; }
    const QList<std::shared_ptr<GXDynamicPost>>& arrPost() const { return _arrPost; }
    bool hasGetNilList() const { return _hasGetNilList; }

    void downloadLatest();
    void downloadMore();

    // DCDelegate
    void didClickCircle(const GXCircle& circle) override;
    void didClickMore(const QUrl& url) override;
    void didClickMore(const QUrl& url, const QString& title) override;
    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;

    // GXPullRefreshTableViewDelegate
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void downloadRecommend(const QString& action, const QString& timestamp);
    void readPage(const RecommendPage& page, const QString& action, const QString& timestamp);

    GXPullRefreshTableView* _table = nullptr;
    QList<std::shared_ptr<GXDynamicPost>> _arrPost;
    bool _hasGetNilList = false;
};
