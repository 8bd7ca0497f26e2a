#pragma once

#include "activities/GXActivityDetailsModel.h"
#include "kit/GXAlertView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSelectedTopBar.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/WebViewDelegate.h"
#include "postmodels/CommentView.h"
#include "router/GXObjectJumpController.h"
#include "router/GXScreenRegistry.h"
#include "services/PendingCall.h"
#include "sharing/ShareHandler.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "activities/GXActivityDetailsView.h"
class ServiceFailure;

// An activity's detail on three pages ("简介", "详情", "评论互动") over a toolbar: join or quit,
// comment, the comment order, and "更多" with favourite and share. Leaving after a join, quit or
// favourite change tells the opener once.
class GXActivityDetailsViewController final : public GXObjectJumpController,
                                              public GXSelectedTopDelegate,
                                              public GXPullRefreshTableViewDelegate,
                                              public GXAlertViewDelegate,
                                              public CommentViewDelegate,
                                              public ShareHandlerListener,
                                              public pf::ActionSheetDelegate,
                                              public pf::WebViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString activityId READ activityId WRITE setActivityId)
    Q_PROPERTY(QString imgurlForShare READ imgurlForShare WRITE setImgurlForShare)
    Q_PROPERTY(GXScreenBlock completionBlock READ completionBlock WRITE setCompletionBlock)
public:
    // The support contacts of the paid-quit notice.
    static constexpr char kSupportEmail[] = "service@campus.example";
    static constexpr char kSupportQQ[] = "800012345";

    explicit GXActivityDetailsViewController(QObject* parent = nullptr);
    ~GXActivityDetailsViewController() override;

    QString activityId() const { return _activityId; }
    void setActivityId(const QString& activityId) { _activityId = activityId; }
    QString imgurlForShare() const { return _imgurlForShare; }
    void setImgurlForShare(const QString& url) { _imgurlForShare = url; }
    // Told once when the user leaves with the back button after a change the list should show; an
    // opener of another feature sets it among the screen's values.
    void setCompletionBlock(GXScreenBlock block) { _completionBlock = std::move(block); }
    GXScreenBlock completionBlock() const { return _completionBlock; }

    const GXActivityDetailsModel& modelDetails() const { return _model; }
    GXActivityDetailsView* viewDetails() const { return _view; }
    GXSelectedTopBar* topBar() const { return _topBar; }
    bool needRefresh() const { return _needRefresh; }
    bool isLoaded() const { return _loaded; }
    int selectTabIndex() const { return _selectTabIndex; }

    // The join button: its title and pictures for the join state; enabled by the state rule
    // ("1" yes, "0" no, "2" only for a joined user, anything else unchanged).
    static std::optional<bool> joinButtonEnabled(const QString& state, bool joined);
    // The value of a fact row (0 time .. 8 fee) and its height.
    QString factValue(int row) const;
    double factHeight(int row) const;
    // A description link as an object link: the in-app prefix ends in id and type; http and
    // https addresses are web pages; anything else opens nothing (type 0).
    static ObjectLink linkForDescriptionURL(const QUrl& url);

    // Actions of the toolbar and pages.
    void selectPage(int index);
    void participateClicked();
    void commentClicked();
    void sortClicked();
    void moreClicked();
    void refreshComments();
    void loadMoreComments();
    void back(pf::Control* sender = nullptr) override;
    void reloadButtonClicked(pf::Button* button) override;

    // GXSelectedTopDelegate
    void didSelectedTopBar(int index) override;
    // Tables (facts and comments).
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    // The quit question.
    void didClickDoneButton(GXAlertView* alert) override;
    // Comment rows.
    void didClickUser(const GXUser& user) override;
    void didClickLink(const QString& link) override;
    void didClickComment(const std::shared_ptr<GXComment>& comment) override;
    void didSelectDeleteComment(CommentView* row) override;
    void didClickCommentImage(const QVariantList& images, int index) override;
    // Binding after an authorisation.
    void shareManagerAuthorizeResp(const CredentialObj& credential) override;
    // The pages came to rest after a swipe.
    void pagesSettled();
    // "更多".
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    // Description links.
    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The reachability test before a load; says "网络异常, 请稍后再试" when it fails.
    static bool networkReachable();
    void loadDetails();
    void detailsArrived(const QVariantMap& data, const ServiceFailure& failure);
    void fillHeader();
    void updateJoinButton();
    void resetJoinState();
    void fillPhotos();
    // The thumbnail queue: downloads into the file cache, one at a time.
    void queuePhoto(int index);
    void downloadNextPhoto();
    void cancelPhotoDownloads();
    void updateCommentHeader();
    // Page 2's comments: the kit's paged list with this screen's loader, cells and header.
    void setUpComments();
    void showComments();
    void commentsChanged();
    void joinDirect();
    void quit();
    void toggleFavourite();
    void share();
    void openComposer(const QString& commentId);
    void openUser(const QString& code);
    void showProgress();
    void hideProgress();
    void requestFailed(const ServiceFailure& failure, const QString& fallback);

    QString _activityId;
    QString _imgurlForShare;
    GXScreenBlock _completionBlock;
    GXActivityDetailsModel _model;
    QPointer<GXActivityDetailsView> _view;
    QPointer<GXSelectedTopBar> _topBar;
    QPointer<pf::View> _viewCommentHeader;
    QPointer<GXAlertView> _alert;
    int _selectTabIndex = 0;
    bool _needRefresh = false;
    bool _loaded = false;
    bool _shouldLoadDetailsWeb = true;
    bool _shouldLoadCommentsList = true;
    // The first comment page the detail brought, until the list takes it.
    std::optional<QList<std::shared_ptr<GXComment>>> _detailComments;
    // The detail's first comment page was there and empty: no further page is asked for.
    bool _commentsEndAtFirstPage = false;
    int _progressShown = 0;
    std::unique_ptr<pf::ScrollViewDelegate> _pagesWatcher;
    QList<int> _photoQueue;
    int _photoDownloading = -1;
    PendingCall _photoDownload;
};
