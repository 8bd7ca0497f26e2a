#pragma once

#include "circlemodels/GXCircleDetailModel.h"
#include "circles/CircleJoinView.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCirclePostLists.h"
#include "feeditems/DCDelegate.h"
#include "kit/GXActionSheetView.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class ServiceFailure;

// A circle's page: the header (icon, description, owner, member count, the chat-room entry), then
// the circle's posts in three orders with the sticky posts on top (one paged list, a feed per
// order, laid out by the page); the floating join button for
// visitors, the post button and the more-menu. The page owns its detail model and lends it to the
// screens it opens, which may change it; the page shows the change when it reappears.
class GXCircleDetailsViewController : public GXController,
                                      public GXPullRefreshTableViewDelegate,
                                      public pf::AlertViewDelegate,
                                      public pf::ActionSheetDelegate,
                                      public GXActionSheetViewDelegate,
                                      public DCDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString objectid READ objectid WRITE setObjectid)
public:
    using Order = GXCirclePostLists::Order;
    using List = GXPagedList<std::shared_ptr<GXDynamicPost>>;

    explicit GXCircleDetailsViewController(QObject* parent = nullptr);
    ~GXCircleDetailsViewController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& circleId) { _circleId = circleId; }
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }
    QString objectid() const { return _objectid; }
    void setObjectid(const QString& objectid) { _objectid = objectid; }

    const std::shared_ptr<GXCircleDetailModel>& modelDetails() const { return _model; }
    const GXCirclePostLists& postLists() const { return _lists; }
    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    // The order shown (the list's feed).
    Order currentOrder() const { return _list ? Order(_list->shownFeed()) : Order::Reply; }
    GXCircleDetailsView* viewDetails() const { return _viewDetails; }
    CircleJoinView* joinView() const { return _joinView; }
    pf::Label* scrollLabel() const { return _scrollLabel; }
    pf::Button* reloadButton() const { return _reloadButton; }
    // The detail reply was accepted (the list is shown).
    bool detailLoaded() const { return _detailLoaded; }

    void loadCircleDetailsFromServer();
    void refreshPosts();
    // A post was written into this circle from the post composer: the posts load again.
    Q_INVOKABLE void postAdded();
    void refreshData();
    void selectOrder(Order order);
    // The header: basic info, then the member count and the pending-applications badge.
    void configureContents();
    void configureMemberAndOperationButtons();
    // The join button's tap: a toast when the user may not join, else the join or apply question.
    void join();
    // The join request; on success the model turns member and the participation notice goes out.
    void joinRequest();
    // The open join or apply question, while it is up.
    pf::AlertView* joinAlert() const { return _joinAlert; }
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    // The more-menu, its choice, the post button, the report sheet and the edit page's callback.
    void showMoreMenu();
    GXActionSheetView* moreMenu() const { return _moreMenu; }
    void gxActionDidClickButtonIndex(int index) override;
    void didPostButtonTouched();
    pf::ActionSheet* reportSheet() const { return _reportSheet; }
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void editFinished();
    // The member lists the header may offer (same gate as posting).
    void didMemberButtonTouched(int listType);
    void jumpToChatRoom();
    // The apply page sent the application: it is pending now.
    void applicationSent();

    // Feed rows.
    void didClickUser(const GXUser& user) override;
    void didClickMore(const QUrl& url) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;

    int numberOfSections(pf::TableView* tableView) override { return 2; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

signals:
    // The circle was edited here (the opener reloads its list).
    void circleEdited();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void reloadButtonClicked(pf::Button* button) override;

private:
    void showProgress();
    void hideProgress();
    void loadPosts(const GXPageCursor& at, List::Done done);
    void placePage(List::Rows& rows, List::Rows page, const GXPageCursor& at);
    // The footer loads more only while the order shown has posts and more pages.
    void configureBasicInfo();
    void configureChatRoomRow();
    // The notice running across the chat room button stops (one runs at a time, while shown).
    void stopNotice();
    void downLoadIcon();
    void updateNewMessageBadge();
    void recommend();
    void openIntro();
    void openEdit();
    bool isTopScreen() const;
    pf::View* makeTabsHeader();

    QString _circleId;
    QString _source;
    QString _objectid;
    std::shared_ptr<GXCircleDetailModel> _model = std::make_shared<GXCircleDetailModel>();
    GXCirclePostLists _lists;
    QPointer<GXCircleDetailsView> _viewDetails;
    QPointer<List> _list;
    // The first page of the reply order that came with the detail reply, until the list takes it.
    std::optional<GXCirclePostPage> _detailPage;
    // The page whose posts the list is placing (its counter, sticky posts and whether it had a list).
    GXCirclePostPage _arrived;
    QPointer<CircleJoinView> _joinView;
    QPointer<pf::View> _tabsHeader;
    QPointer<pf::Label> _scrollLabel;
    pf::Clock::TimerId _noticeRun = 0;
    QPointer<pf::Button> _reloadButton;
    QPointer<GXActionSheetView> _moreMenu;
    QPointer<pf::ActionSheet> _reportSheet;
    bool _detailLoaded = false;
    bool _iconRequested = false;
    QPointer<pf::AlertView> _joinAlert;
    bool _joinAlertApplies = false;
    int _progressShown = 0;
    // Post row heights by item, emptied whenever a list drops items (their addresses may be reused).
    std::unordered_map<const GXDynamicPost*, double> _postHeights;
};
