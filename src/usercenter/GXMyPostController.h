#pragma once

#include "feed/DCDelegate.h"
#include "feed/GXDynamicPost.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Label.h"
#include "usercenter/UserCenterService.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class ServiceFailure;

// The posts a user wrote, newest first, in the feed's post rows: the current user's ("我的帖子",
// without userCode; pull down for newer, 20 a page) or another user's ("Ta的帖子", older pages
// of 10 only). A row opens the post.
class GXMyPostController final : public GXController,
                                 public GXPullRefreshTableViewDelegate,
                                 public DCDelegate {
    Q_OBJECT
    Q_PROPERTY(QString userCode READ userCode WRITE setUserCode)
public:
    using Posts = QList<std::shared_ptr<GXDynamicPost>>;
    static constexpr int kOwnPageSize = 20;
    static constexpr int kOtherPageSize = 10;
    // The feed type of one's own post (shown as written by "我").
    static constexpr int kOwnPostType = 207;

    explicit GXMyPostController(QObject* parent = nullptr);
    ~GXMyPostController() override;

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& code) { _userCode = code; }

    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labBlank() const { return _labBlank; }
    const Posts& arrPost() const { return _arrPost; }
    bool hasGetNilList() const { return _hasGetNilList; }

    void downloadWithAction(const QString& action, const QString& timestamp);
    void reloadTableViewDataSource();
    void reloadMore();
    void finishRefreshing();
    void finishLoading();

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView*, int) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didClickMore(const QUrl& url) override;
    void didGetImage(const GXDynamic& dynamic) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isOther() const { return !_userCode.isEmpty(); }
    void parseListData(const UserCenterService::PostPage& page, const QString& action,
                       const QString& timestamp);
    void showProgress();
    void hideProgress();

    QString _userCode;
    Posts _arrPost;
    bool _hasGetNilList = false;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labBlank;
    int _progressShown = 0;
};
