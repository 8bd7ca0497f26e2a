#pragma once

#include "activities/GXActivityListModel.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "usercenter/CellActivityReommend.h"
#include "usercenter/UserCenterService.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class ServiceFailure;

// "我的活动": the activities the current user joined, newest first, 20 a page. A user who joined
// none sees one card with the recommended activities instead.
class GXUserCenterActivityViewController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString userCode READ userCode WRITE setUserCode)
public:
    static constexpr int kPageSize = 20;
    static constexpr int kRecommendTag = 5550;

    explicit GXUserCenterActivityViewController(QObject* parent = nullptr);
    ~GXUserCenterActivityViewController() override;

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& code) { _userCode = code; }

    GXPullRefreshTableView* table() const { return _table; }
    const QList<GXActivityListModel>& arrActivity() const { return _arrActivity; }
    const QList<GXActivityListModel>& arrRecommend() const { return _arrRecommend; }
    bool hasGetNilList() const { return _hasGetNilList; }
    CellActivityReommend* cellRecommend() const { return _cellRecommend; }
    // The recommended posters asked for so far, by index.
    const QSet<int>& recommendDownloads() const { return _downloads; }

    void loadDataFromServerWithAction(const QString& pageType);
    void refreshActivityFromServerWithAction(const QString& pageType);
    void loadMoreActivityFromServerWithAction(const QString& pageType);
    void reloadTableview();
    void reloadMore();
    void finishLoading();
    CellActivityReommend* cellForRecommend();
    void configureRecommendCell();
    void didRecommendItemTapped(int index);

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool showsRecommendation() const { return _arrActivity.isEmpty() && _userCode.isEmpty(); }
    void request(const QString& timestamp, const QString& pageType,
                 std::function<void(const UserCenterService::ActivityPage&, const ServiceFailure&)> then);
    void parseData(const UserCenterService::ActivityPage& page, const QString& pageType,
                   const QString& timestamp);
    void downLoadRecommendActivityImages(int index);
    void openActivity(const QString& activityId, bool emptyFirst);
    void setFooterHidden(bool hidden);
    void showProgress();
    void hideProgress();

    QString _userCode;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<CellActivityReommend> _cellRecommend;
    QList<GXActivityListModel> _arrActivity;
    QList<GXActivityListModel> _arrRecommend;
    QSet<int> _downloads;
    QObject* _downloadContext = nullptr;
    bool _hasGetNilList = false;
    int _progressShown = 0;
};
