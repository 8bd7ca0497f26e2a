/*
 * Runs the page of one circle: it loads the detail, shows it in a header row above a list of posts
 * in three orders, and turns taps into requests or further screens. The detail reply fills _model
 * and leaves its first page of posts in _detailPage, which the list then fetches through loadPosts
 * as if it came from the service. A page of posts travels in two steps, loadPosts storing it in
 * _arrived and placePage reading it there, so the two must stay paired. Change notices, the edit
 * form and the join request alter _model first and redraw from it afterwards.
 */
#include "circles/GXCircleDetailsViewController.h"

#include "circlemodels/GXCircleApplicationsDecided.h"
#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleDetailMenu.h"
#include "circlemodels/GXCircleJoinRoad.h"
#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "circlemodels/GXRoomNoticeChanged.h"
#include "circles/CircleJoinView.h"
#include "circles/CircleMetrics.h"
#include "circles/CirclesService.h"
#include "circles/GXCircleApplyJoinViewController.h"
#include "circles/GXCircleApplyListViewController.h"
#include "circles/GXCircleCreateViewController.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleIntroController.h"
#include "circles/GXCircleMemberListViewController.h"
#include "circles/GXCircleMemberManageController.h"
#include "circles/GXCircleTopCell.h"
#include "feeditems/GXDCellPostForRow.h"
#include "feeditems/GXPostRemoved.h"
#include "kit/GXAccuse.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "kit/UIColorHex.h"
#include "platform/ActionSheet.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

#include <utility>

using namespace CircleMetrics;

namespace {

// An id stands for one cell class. cellForRow casts what the table hands back with static_cast, so
// two classes sharing an id would give a cell of the wrong type.
constexpr char kCircleCountCellId[] = "numCell";
constexpr char kCircleTopCellId[] = "topCell";
constexpr char kCirclePostCellId[] = "GXDCellPostForRow";
constexpr char kCircleEmptyCellId[] = "emptyCell";

QColor circleHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

pf::Image circleImage(const char* name) { return pf::Image::named(QString::fromLatin1(name)); }

const QString kCircleWord = QStringLiteral("圈子");

}  // namespace

GXCircleDetailsViewController::GXCircleDetailsViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("%1详情").arg(kCircleWord));
    // Joins and quits anywhere in the application, and deleted posts; both end with the page.
    auto& centre = pf::NotificationCenter::defaultCenter();
    // The observers are set before there is a view, so their callbacks have to cope with a page
    // that is not loaded yet.
    centre.addObserver(this, GXCircleJoinRoad::kParticipationNotice, [this](const pf::Notification& notice) {
        // The model is updated first, even without a view; the second test then keeps the redraw
        // from running on a page that has not been built. viewIfLoaded asks without loading the
        // view.
        if (GXCircleJoinRoad::applyParticipation(*_model, notice.userInfo) && viewIfLoaded())
            configureContents();
    });
    GXChangeNotice<GXPostRemoved>::observe(this, [this](const GXPostRemoved&) { refreshPosts(); });
    // What the circle's managers change on the screens above it: the room's notice runs across the
    // room button, answered applications move the member count and the waiting badge, a member
    // blacklisted leaves the count and one taken off it gives the count the service says.
    GXChangeNotice<GXRoomNoticeChanged>::observe(this, [this](const GXRoomNoticeChanged& change) {
        // configureChatRoomRow uses _viewDetails without a test of its own, so the test belongs
        // here, after the model has taken the change.
        if (change.applyTo(*_model) && _viewDetails) configureChatRoomRow();
    });
    GXChangeNotice<GXCircleMemberBlacklisted>::observe(this, [this](const GXCircleMemberBlacklisted& change) {
        if (change.applyTo(*_model)) configureMemberAndOperationButtons();
    });
    GXChangeNotice<GXCircleApplicationsDecided>::observe(this,
                                                         [this](const GXCircleApplicationsDecided& change) {
                                                             if (!change.applyTo(*_model)) return;
                                                             configureMemberAndOperationButtons();
                                                             if (table()) table()->reloadTableViewData();
                                                         });
}

GXCircleDetailsViewController::~GXCircleDetailsViewController() {
    // Requests tied to the page are cancelled with it: their progress goes now.
    while (_progressShown > 0) hideProgress();
    // The list, the alert and the menu may outlive this object, as other views can hold them;
    // cleared, they do not call back into a page that is gone.
    if (_list) _list->setTableLayout(nullptr);
    if (_joinAlert) _joinAlert->setDelegate(nullptr);
    if (_moreMenu) _moreMenu->setDelegate(nullptr);
    // The join button floats on the navigation controller's view, not on the page.
    if (_joinView) _joinView->deleteLater();
    // A running notice animation is not left behind when the page goes.
    stopNotice();
}

void GXCircleDetailsViewController::loadView() {
    GXController::loadView();
    const QRectF b = view()->bounds();
    // The header view starts a little above the bar's lower edge and the list inside it starts
    // lower by the same amount, so the rows begin exactly at that edge. With a bar ending at 64
    // and an overlap of 4, the header view starts at 60 and the list at 4 within it, which is 64
    // on the page.
    const double top = navbar() ? navbar()->frame().bottom() - kHeaderOverlap : 0;
    _viewDetails = new GXCircleDetailsView(QRectF(0, top, b.width(), b.height() - top));
    _viewDetails->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    // Below the bar, so that the bar covers the overlapping strip.
    view()->insertSubviewBelow(_viewDetails, navbar());
    _list = new List(QRectF(0, kHeaderOverlap, b.width(), _viewDetails->frame().height() - kHeaderOverlap));
    // One feed for an order of posts: the feed's number is the Order value itself, and loadPosts
    // and placePage cast it back.
    _list->setFeeds(3);
    _list->setRefreshFromStart(true);
    // The loader fetches a page and the merge below puts it into the rows. Between the two calls
    // the whole reply, with more than its posts, waits in _arrived.
    _list->setLoader([this](const GXPageCursor& at, List::Done done) { loadPosts(at, std::move(done)); });
    _list->setMerge([this](List::Rows& rows, List::Rows page, const GXPageCursor& at) {
        placePage(rows, std::move(page), at);
    });
    // More posts follow the last one shown.
    _list->setCanLoad([this](const GXPageCursor& at) { return at.replaces || !_list->rows().isEmpty(); });
    // A page of another order may have emptied the order shown (other sticky posts).
    _list->setOnLoaded([this](const GXPageCursor& at, const ServiceFailure&) {
        if (at.feed != _list->shownFeed()) _list->reloadRows();
    });
    _list->setTableLayout(this);
    // The table stays out of sight until a detail has arrived, so no empty header row is shown;
    // loadCircleDetailsFromServer reveals it.
    _list->tableView()->setHidden(true);
    _viewDetails->addSubview(_list);
}

void GXCircleDetailsViewController::viewDidLoad() {
    GXController::viewDidLoad();
    GXCircleDetailsView* v = _viewDetails;
    v->lblTitle()->setTextColor(circleHex(kHeaderTextColour));
    v->lblTitle()->setFont(pf::Font::systemFont(kDescFont));
    for (pf::Label* label : {v->lblOwnerName(), v->labMember()}) {
        label->setTextColor(circleHex(kHeaderTextColour));
        label->setFont(pf::Font::systemFont(kOwnerFont));
    }
    // The actions hold the page weakly. The join button lives on the navigation controller's view
    // and goes by deleteLater, so it can exist a little longer than the page.
    QPointer<GXCircleDetailsViewController> self(this);
    _joinView = new CircleJoinView(QRectF(kJoinX, kJoinY, kJoinSize, kJoinSize));
    _joinView->button()->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->join();
    });
    // Hidden until the circle's data say that the user is not a member; configureBasicInfo and
    // viewDidAppear make that choice.
    _joinView->setHidden(true);
    if (pf::NavigationController* nav = navigationController()) nav->view()->addSubview(_joinView);

    const auto setBarButton = [](pf::Button* button, const char* normal, const char* pressed,
                                 const QString& title) {
        // Without a picture the button falls back to its title, so it can still be seen and used;
        // the pressed picture is then not looked up.
        const pf::Image image = circleImage(normal);
        if (image.isNull()) {
            button->setTitle(title);
            return;
        }
        button->setImage(image);
        button->setImage(circleImage(pressed), pf::Control::Highlighted);
    };
    setBarButton(v->btnMore(), "com_bt_ttb_more_normal", "com_bt_ttb_more_pressed", QStringLiteral("更多"));
    v->btnMore()->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->showMoreMenu();
    });
    setBarButton(v->btnPost(), "com_bt_ttb_id_normal", "com_bt_ttb_id_pressed", QStringLiteral("发帖"));
    v->btnPost()->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->didPostButtonTouched();
    });
    // Only the middle of the badge stretches, so its rounded ends keep their shape when the number
    // needs more room.
    const pf::Image badge = circleImage("com_tip_new_1").stretchable(kBadgeCap, kBadgeCap);
    v->btnNumApply()->setBackgroundImage(badge);
    v->btnNewMessage()->setBackgroundImage(badge);
    v->btnChatRoom()->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->jumpToChatRoom();
    });

    // The model gets its id before any reply fills it, because the join request and the unread
    // count read mdlId and not _circleId.
    _model->mdlId = _circleId;
    loadCircleDetailsFromServer();
    // The circle's id is part of the notice's name, so _circleId has to be set before the view
    // loads; an id set later would not be listened to.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("chatroomMsg") + _circleId,
        [this](const pf::Notification&) { updateNewMessageBadge(); });
}

void GXCircleDetailsViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // viewDidDisappear stopped the notice. Making the rows again runs configureChatRoomRow, which
    // starts it anew.
    if (_list) _list->reloadRows();
    // Screens above share the model and may have changed it, so the header is filled again. Before
    // the first detail there is nothing to show, and the flag holds this back.
    if (_viewDetails && _detailLoaded) configureContents();
}

void GXCircleDetailsViewController::viewDidAppear(bool animated) {
    GXController::viewDidAppear(animated);
    if (!_joinView) return;
    // Above the screens of the navigation controller, which add their views after it.
    if (pf::NavigationController* nav = navigationController()) {
        // The button is moved here if the page had no navigation controller when it loaded, or has
        // another one now.
        if (_joinView->superview() != nav->view()) nav->view()->addSubview(_joinView);
        nav->view()->bringSubviewToFront(_joinView);
    }
    // This runs after the configureContents of viewWillAppear, so for the join button the member
    // state has the last word over the relation used there. A state outside the known values
    // leaves the button as it is.
    const int state = _model->memberState();
    if (state == int(GXCircleMemberState::NotMember))
        _joinView->setHidden(false);
    else if (state >= int(GXCircleMemberState::Owner) && state <= int(GXCircleMemberState::Pending))
        _joinView->setHidden(true);
}

void GXCircleDetailsViewController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    // It floats on the navigation controller's view: never over another screen.
    if (_joinView) _joinView->setHidden(true);
}

void GXCircleDetailsViewController::viewDidDisappear(bool animated) {
    GXController::viewDidDisappear(animated);
    // The notice runs again when the row is shown again.
    stopNotice();
}

// The number of the run is taken and replaced by 0 in one step, so a second call does not stop an
// old number again.
void GXCircleDetailsViewController::stopNotice() { pf::Animation::stop(std::exchange(_noticeRun, 0)); }

// Tells whether a late reply may still show the floating join button. Without a navigation
// controller the answer is no.
bool GXCircleDetailsViewController::isTopScreen() const {
    const pf::NavigationController* nav = navigationController();
    return nav && nav->topViewController() == this;
}

void GXCircleDetailsViewController::showProgress() {
    // The indicator is shared by the application, so the page counts what it has shown itself; the
    // destructor uses the count to take back what is still open.
    ++_progressShown;
    GXActivity::show(true);
}

void GXCircleDetailsViewController::hideProgress() {
    // With nothing of its own on show the page must not hide the indicator, as that would take
    // away one belonging to another screen.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Puts the page back into its unloaded look and asks for the detail. It serves both the first load
// and the reload button, so the steps before the request must also undo what an earlier success
// has set up.
void GXCircleDetailsViewController::loadCircleDetailsFromServer() {
    showProgress();
    if (table()) table()->setHidden(true);
    // The slot is emptied first and the group taken back right after it, so that the group is
    // still there when a success puts it into the bar again.
    if (navbar()) navbar()->setRighView(nullptr);
    if (_viewDetails) _viewDetails->holdNavigationRight();
    // The detail brings the first page of the reply order, so that order has to be the one shown,
    // whatever tab was chosen before.
    if (_list) _list->showFeed(int(Order::Reply));
    // Passing this as the owner ties the request to the page: if the page goes first, the callback
    // does not run, and the destructor settles the progress count instead.
    CirclesService::circleDetail(
        this, _circleId, _source, _objectid,
        [this](CirclesService::Detail detail, const ServiceFailure& failure) {
            hideProgress();
            // Three endings: a transport failure offers the reload button, a refusal shows the
            // service's text without that button, and a success goes on below. In the first two
            // the table stays hidden and the bar's right slot empty.
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                const QRectF b = view()->bounds();
                const double top = isIOS7() ? kReloadTopNewStyle : kReloadTopOldStyle;
                showReloadButtonWithFrame(QRectF(0, top, b.width(), b.height() - top));
                // The button sits right under the bar, above the header.
                for (pf::View* sub : view()->subviews())
                    if (auto* button = qobject_cast<pf::Button*>(sub)) _reloadButton = button;
                return;
            }
            if (failure) {
                const QString text = CirclesService::refusalText(failure);
                if (text.isEmpty())
                    GXTipView::tipNetworkFail();
                else
                    GXTipView::showWithTitle(text);
                return;
            }
            // From here on viewWillAppear may fill the header from the model.
            _detailLoaded = true;
            if (table()) table()->setHidden(false);
            // The group may be null if it was destroyed while outside the header view, and a page
            // without a bar has no slot for it.
            if (pf::View* group = _viewDetails->viewNavigationRight(); group && navbar()) {
                group->setHidden(false);
                navbar()->setRighView(group);
            }
            // A reply without a number of posts leaves the counter as it was, and one without
            // circle data leaves the model untouched.
            if (detail.numPost) _lists.setCounter(Order::Reply, *detail.numPost);
            if (!detail.circle.isEmpty()) _model->fillFromDetailDict(detail.circle);
            // The reply order's first page came with the detail: the list places it as any.
            _detailPage = detail.page;
            // This ends in loadPosts, which takes the page stored just above in place of a second
            // request. The page must therefore be stored before this call.
            _list->loadFeedFirstPage(int(Order::Reply));
            // Comes after the model has been filled, since the header is drawn from it.
            configureContents();
        });
}

void GXCircleDetailsViewController::reloadButtonClicked(pf::Button* button) {
    GXController::reloadButtonClicked(button);
    loadCircleDetailsFromServer();
}

void GXCircleDetailsViewController::configureContents() {
    configureBasicInfo();
    configureMemberAndOperationButtons();
}

void GXCircleDetailsViewController::configureBasicInfo() {
    GXCircleDetailsView* v = _viewDetails;
    if (!v) return;
    // A picture already in the model is used at once. Otherwise the default one is set on each
    // pass until the download has stored its result in the model.
    if (!_model->mdlImage.isNull())
        v->imgvIcon()->setImage(pf::Image(_model->mdlImage));
    else {
        v->imgvIcon()->setImage(pf::Image::named(QStringLiteral("circle_ic_defaultavatar_140.png")));
        downLoadIcon();
    }
    setTitle(_model->mdlName);
    if (navbar()) navbar()->setTitle(_model->mdlName);
    v->lblTitle()->setText(_model->mdlDescription.isEmpty()
                               ? QStringLiteral("该%1还没有介绍").arg(kCircleWord)
                               : _model->mdlDescription);
    v->lblOwnerName()->setText(_model->mdlNameCreator);
    if (!_joinView) return;
    // The button floats above whatever screen is on top, so a reply that arrives while another
    // screen covers the page must not show it there.
    if (!isTopScreen()) {
        _joinView->setHidden(true);
        return;
    }
    // Two relation codes count as not being a member. A code not listed here leaves the button in
    // the state it had.
    switch (_model->relation) {
        case int(GXCircleRelation::NotMember):
        case int(GXCircleRelation::NotMemberAgain):
            _joinView->setHidden(false);
            break;
        case int(GXCircleRelation::Member):
        case int(GXCircleRelation::Pending):
        case int(GXCircleRelation::Owner):
            _joinView->setHidden(true);
            break;
        default:
            break;
    }
}

void GXCircleDetailsViewController::downLoadIcon() {
    // Once per model, from the first answer that names a web picture: the default picture stands
    // in until then and while the download runs.
    const QUrl url(_model->mdlImageUrl);
    const QString scheme = url.scheme().toLower();
    // The flag is set after the address has passed, so an answer with an empty or odd address does
    // not use up the one download.
    if (_iconRequested || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return;
    _iconRequested = true;
    GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, this, [this](const QImage& image) {
        // A null image means the download gave no picture; the default one then stays.
        if (image.isNull()) return;
        // Stored in the model as well as shown, so the next configureBasicInfo finds it and does
        // not go back to the default picture.
        _model->mdlImage = image;
        if (_viewDetails) _viewDetails->imgvIcon()->setImage(pf::Image(image));
    });
}

void GXCircleDetailsViewController::configureMemberAndOperationButtons() {
    if (!_viewDetails) return;
    _viewDetails->labMember()->setText(QStringLiteral("%1人").arg(_model->mdlNumberMember.toString()));
    // The helper decides from the member state whether this user sees a number at all. An empty
    // text means no badge, and the same text both fills and hides it.
    const QString badge = GXCircleJoinRoad::applyBadgeText(_model->memberState(), _model->numberOfApply());
    _viewDetails->btnNumApply()->setTitle(badge);
    _viewDetails->btnNumApply()->setHidden(badge.isEmpty());
}

void GXCircleDetailsViewController::updateNewMessageBadge() {
    if (!_viewDetails) return;
    // The unread count is asked for only when the circle has a chat room. A missing room therefore
    // hides the badge whatever the count would be.
    const bool unread = _model->hasChatRoom && CirclesService::unreadChatRoomMessages(_model->mdlId) > 0;
    _viewDetails->btnNewMessage()->setHidden(!unread);
}

// Prepares the chat button and its running notice. It runs whenever the header row is made and
// when the room's notice changes, so it must be repeatable: the label is built once and the rest
// is set anew.
void GXCircleDetailsViewController::configureChatRoomRow() {
    GXCircleDetailsView* v = _viewDetails;
    pf::Button* chat = v->btnChatRoom();
    chat->setBackgroundImage(circleImage("circle_bt_chatroom_normal").stretchable(kChatLeftCap, 0));
    chat->setBackgroundImage(circleImage("circle_bt_chatroom_pressed").stretchable(kChatLeftCap, 0),
                             pf::Control::Highlighted);
    chat->titleLabel()->setFont(pf::Font::systemFont(kChatFont));
    chat->setTitleColor(Qt::white);
    const QString notice = _model->contentNotice;
    // The label is first built when there is a notice to show, inside a box that clips it to the
    // button's inner width. The box takes no taps, so they go to the chat button below.
    if (!_scrollLabel && !notice.isEmpty()) {
        auto* box = new pf::View(
            QRectF(kNoticeInset, 0, chat->frame().width() - 2 * kNoticeInset, chat->frame().height()));
        box->setClipsToBounds(true);
        box->setUserInteractionEnabled(false);
        _scrollLabel = new pf::Label(QRectF(0, 0, box->frame().width(), box->frame().height()));
        _scrollLabel->setBackgroundColor(Qt::transparent);
        _scrollLabel->setTextColor(Qt::white);
        _scrollLabel->setTextAlignment(pf::TextAlignment::Center);
        _scrollLabel->setFont(pf::Font::systemFont(kChatFont));
        _scrollLabel->setUserInteractionEnabled(false);
        box->addSubview(_scrollLabel);
        chat->addSubview(box);
    }
    chat->setHidden(!_model->hasChatRoom);
    if (_model->hasChatRoom)
        updateNewMessageBadge();
    else
        v->btnNewMessage()->setHidden(true);
    // A row made again starts its notice from the beginning, in place of the one running.
    stopNotice();
    // All three are needed for a running notice: a text, the model's permission to show it, and
    // the label. Otherwise the button carries its plain title.
    if (!notice.isEmpty() && _model->showNotice && _scrollLabel) {
        // The label is as wide as its text, not as the button, so the whole notice is laid out on
        // one line and the box shows a part of it.
        const double width =
            pf::Font::widthOfText(notice, pf::Font::systemFont(kChatFont)) + kNoticeExtraWidth;
        _scrollLabel->setFrame(QRectF(0, 0, width, chat->frame().height()));
        _scrollLabel->setText(notice);
        // The title is emptied, or it would show through behind the moving text.
        chat->setTitle(QString());
        // Back and forth across the button, for as long as the page shows it.
        const double target = chat->frame().width() - width - kNoticeEndGap;
        // The animation holds the label weakly, since the label goes with the button and a step
        // may still come after that.
        QPointer<pf::Label> label = _scrollLabel;
        _noticeRun = pf::Animation::animateRepeating(
            width / kNoticeSpeed, kNoticeDelay, pf::Animation::CurveLinear | pf::Animation::Autoreverse,
            kNoticeRepeats, [label, target] {
                if (label)
                    label->setFrame(QRectF(target, 0, label->frame().width(), label->frame().height()));
            });
    } else {
        chat->setTitle(QStringLiteral("聊天室"));
    }
    if (_scrollLabel) _scrollLabel->setHidden(!_model->showNotice);
    auto* cell = v->cellBasicInfo();
    cell->setBackgroundColor(Qt::white);
    auto* selected = new pf::View();
    selected->setBackgroundColor(circleHex(kRowSelectedColour));
    cell->setSelectedBackgroundView(selected);
}

void GXCircleDetailsViewController::jumpToChatRoom() {
    const int state = _model->memberState();
    const bool manager = GXCircleDetailMenu::isManager(state);
    // The screen is opened by name and its values are handed over by key, so the compiler checks
    // neither. The room gets the same model object as this page, and changes made there are seen
    // here.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXCircleChatroomController"),
                                 {{QStringLiteral("circleId"), _circleId},
                                  {QStringLiteral("circleName"), _model->mdlName},
                                  {QStringLiteral("isManager"), state == int(GXCircleMemberState::ViceOwner)},
                                  {QStringLiteral("modelDetails"), QVariant::fromValue(_model)},
                                  {QStringLiteral("enableHeaderLongPress"), manager}});
}

void GXCircleDetailsViewController::postAdded() { refreshPosts(); }

void GXCircleDetailsViewController::refreshPosts() {
    // The constructor's observers can call this before loadView has made the list; then there is
    // nothing to refresh, as the first load is still to come.
    if (_list) _list->loadFirstPage();
}

void GXCircleDetailsViewController::refreshData() {
    // An essence mark can change how a post is laid out, so the stored heights are dropped with
    // it.
    _postHeights.clear();
    // An essence mark changed somewhere: the essence posts load again when shown.
    if (_list) {
        // An emptied order is what makes selectOrder ask the service again.
        _list->mutableRowsOfFeed(int(Order::Best)).clear();
        // The emptied order may be the one on screen, so the table has to learn at once that its
        // rows are gone, before the new page arrives.
        _list->reloadRows();
    }
    refreshPosts();
}

// Brings one page of posts, either the one that came with the detail or one from the service, and
// hands it to the list through done. _arrived must be set before done is called, because placePage
// reads it during the merge.
void GXCircleDetailsViewController::loadPosts(const GXPageCursor& at, List::Done done) {
    const Order order = Order(at.feed);
    // A first page and a further one end paging by sizes of their own; a reply without posts leaves
    // paging as it was.
    auto endOf = [firstPage = at.replaces](const GXCirclePostPage& page) {
        if (!page.posts) return GXPageEnd::Unchanged;
        return GXCirclePostLists::endsPaging(firstPage, page, false) ? GXPageEnd::Last : GXPageEnd::More;
    };
    // The stored page serves one first load of the reply order. The exchange empties it, so a
    // later refresh asks the service and does not show old posts again.
    if (at.replaces && order == Order::Reply && _detailPage) {
        _arrived = *std::exchange(_detailPage, std::nullopt);
        return done(_arrived.posts.value_or(GXCirclePostLists::Posts()), {}, endOf(_arrived));
    }
    // An invalid time asks for the newest posts. A further page starts from the time of the last
    // row, and pagingTime picks which time that is for the order.
    QVariant time;
    if (!at.replaces && !_list->rows().isEmpty() && _list->rows().last())
        time = GXCirclePostLists::pagingTime(order, *_list->rows().last());
    CirclesService::posts(
        this, _circleId, order, time,
        [this, endOf, done = std::move(done)](GXCirclePostPage page, const ServiceFailure& failure) {
            // Copied, not moved, because the page is read twice more in the next line.
            _arrived = page;
            done(page.posts.value_or(GXCirclePostLists::Posts()), failure, endOf(page));
        });
}

// Puts the page kept in _arrived into the rows of its order. Sticky posts and counters are handled
// first, as they count even when the reply has no list of posts.
void GXCircleDetailsViewController::placePage(List::Rows& rows, List::Rows page, const GXPageCursor& at) {
    const Order order = Order(at.feed);
    // Other sticky posts: the other orders' posts are stale and load again when shown.
    if (_lists.applyPage(order, at.replaces, _arrived))
        for (int feed = 0; feed < _list->feedCount(); ++feed)
            if (feed != at.feed) _list->mutableRowsOfFeed(feed).clear();
    if (at.replaces) {
        // Heights are stored by the post's address. Once the old posts are freed, a new post may
        // get the same address and would be given the old height.
        _postHeights.clear();
        rows.clear();
    }
    // A reply without posts ends here: as a first page it leaves the order empty, as a further
    // page it leaves the rows as they were.
    if (!_arrived.posts) return;
    if (at.replaces)
        rows = std::move(page);
    else
        rows.append(std::move(page));
}

void GXCircleDetailsViewController::selectOrder(Order order) {
    if (!_list) return;
    // The order is switched first, so rows() below means the chosen one. Rows loaded earlier are
    // shown without a request; an order that is empty, or was emptied as stale, loads now.
    _list->showFeed(int(order));
    if (_list->rows().isEmpty()) refreshPosts();
}

void GXCircleDetailsViewController::join() {
    using Step = GXCircleJoinRoad::Step;
    // The decision comes from the member state, the permission to join and the circle's
    // visibility. It ends in a message, in one of two questions, or in nothing at all.
    const auto decision =
        GXCircleJoinRoad::decide(_model->memberState(), _model->canJoin(), _model->rangeValue());
    if (decision.step == Step::Toast) GXTipView::showWithTitle(decision.text);
    if (decision.step != Step::AlertJoin && decision.step != Step::AlertApply) return;
    // Kept because the answer comes later, in clickedButtonAtIndex, where the decision is no
    // longer at hand.
    _joinAlertApplies = decision.step == Step::AlertApply;
    const QStringList buttons = _joinAlertApplies
                                    ? QStringList{QStringLiteral("是"), QStringLiteral("否")}
                                    : QStringList{QStringLiteral("加入"), QStringLiteral("取消")};
    // No separate cancel title is given, so the listed buttons are counted from 0: index 0 agrees
    // and index 1 declines, in both kinds of question.
    _joinAlert = new pf::AlertView(decision.text, QString(), this, QString(), buttons);
    _joinAlert->setTag(_joinAlertApplies ? GXCircleJoinRoad::kApplyAlertTag
                                         : GXCircleJoinRoad::kJoinAlertTag);
    _joinAlert->show();
}

void GXCircleDetailsViewController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // An alert other than the last one asked is ignored, and so is any answer but the agreeing
    // one.
    if (alert != _joinAlert || index != 0) return;
    if (!_joinAlertApplies) {
        joinRequest();
        return;
    }
    // The application page of this circle; a success there makes the user's application pending.
    auto* apply = new GXCircleApplyJoinViewController();
    apply->setCircleId(_circleId);
    QPointer<GXCircleDetailsViewController> self(this);
    // The application page may report its success after this page has gone, so the page is held
    // weakly.
    apply->setSuccessBlock([self] {
        if (self) self->applicationSent();
    });
    // Pushing hands the new screen to the navigation controller. Without one it has no owner and
    // is deleted here.
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(apply, true);
    else
        delete apply;
}

void GXCircleDetailsViewController::applicationSent() {
    // The state is changed here without a request, since the application page has already been
    // told of the success by the service.
    _model->mdlMemberState = int(GXCircleMemberState::Pending);
    configureMemberAndOperationButtons();
}

void GXCircleDetailsViewController::joinRequest() {
    showProgress();
    CirclesService::join(this, _model->mdlId,
                         [this](CirclesService::JoinResult result, const ServiceFailure& failure) {
                             hideProgress();
                             // After a failure the join button stays, so the user can try again.
                             if (failure) {
                                 GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                                 return;
                             }
                             GXTipView::showWithTitle(result.text);
                             // Accepted or not, the button goes.
                             if (_joinView) _joinView->setHidden(true);
                             if (!result.accepted) return;
                             // The model changes first and the notice goes out after it, so the
                             // relation sent is the new one. The notice also reaches this page's
                             // own observer, which by then finds the model already changed.
                             GXCircleJoinRoad::applyJoinOrQuit(*_model);
                             configureMemberAndOperationButtons();
                             GXCircleJoinRoad::postParticipation(_model->mdlId, _model->relation);
                             if (_list) _list->reloadRows();
                         });
}

// ---- menu and tools

void GXCircleDetailsViewController::showMoreMenu() {
    const int state = _model->memberState();
    const int range = _model->rangeValue();
    auto* menu = new GXActionSheetView(GXCircleDetailMenu::entries(state, range), this);
    const int badge = GXCircleDetailMenu::badgeIndex(state, range);
    // A negative index means that this menu has no line for a badge.
    if (badge >= 0) menu->setUnread(GXCircleDetailMenu::badgeText(_model->numberOfApply()), badge);
    _moreMenu = menu;
    view()->addSubview(menu);
}

void GXCircleDetailsViewController::gxActionDidClickButtonIndex(int index) {
    using Action = GXCircleDetailMenu::Action;
    pf::NavigationController* nav = navigationController();
    switch (GXCircleDetailMenu::actionAt(_model->memberState(), _model->rangeValue(), index)) {
        case Action::MemberManage: {
            // Any value other than 1 blocks managing members, and the user is told why.
            if (_model->canOperate() != 1) {
                GXTipView::showWithTitle(GXCircleDetailMenu::blockedText());
                return;
            }
            auto* manage = new GXCircleMemberManageController();
            manage->setCircleId(_model->mdlId);
            // The management screen works on this page's own model, so what it changes there is
            // seen here when the page returns.
            manage->setDetailModel(_model);
            if (nav) nav->pushViewController(manage, true);
            return;
        }
        case Action::Edit:
            openEdit();
            return;
        case Action::Applications: {
            auto* applications = new GXCircleApplyListViewController();
            applications->setCircleId(_model->mdlId);
            if (nav) nav->pushViewController(applications, true);
            return;
        }
        case Action::Recommend:
            recommend();
            return;
        case Action::Intro:
            openIntro();
            return;
        case Action::Report: {
            // Cancel is handed over apart from the reasons, so the reasons keep the indexes from 0
            // that the click handler relies on.
            _reportSheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                               GXCircleDetailMenu::reportReasons());
            _reportSheet->setTag(102);
            _reportSheet->showInView(view());
            return;
        }
        case Action::Nothing:
            return;
    }
}

void GXCircleDetailsViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    // The sheet must be the report sheet, as the handler serves any sheet that has this page as
    // its delegate; cancelling sends nothing.
    if (!sheet || sheet != _reportSheet || index == sheet->cancelButtonIndex()) return;
    if (index < 0 || index >= GXCircleDetailMenu::reportReasons().size()) return;
    // The reasons are counted from 0 and the report types from 1, so the first reason, index 0, is
    // sent as type 1.
    GXAccuse::accuseWithType(index + 1, GXCircleDetailMenu::kReportCircleObject, _circleId);
}

// Reached from the menu and from a tap on the header row. The screen gets the page's own model, so
// it needs no request to have the circle's data.
void GXCircleDetailsViewController::openIntro() {
    auto* intro = new GXCircleIntroController();
    intro->setDetailModel(_model);
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(intro, true);
    else
        delete intro;
}

void GXCircleDetailsViewController::recommend() {
    showProgress();
    CirclesService::recommend(
        this, _model->mdlId, [this](CirclesService::Operation result, const ServiceFailure& failure) {
            hideProgress();
            // Unlike the detail load, this does not tell a transport failure from a refusal: one
            // text serves for both.
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            GXTipView::showWithTitle(
                GXCircleDetailMenu::recommendText(result.hasBody, result.done, result.msg));
        });
}

void GXCircleDetailsViewController::openEdit() {
    auto* edit = new GXCircleCreateViewController();
    edit->setUserAuthStatus(1);
    // The form edits the page's own model, so the callback can ignore its argument and
    // editFinished reads the new values from _model.
    edit->setModelCircle(_model);
    edit->setControllerType(GXCircleCreateViewController::Edit);
    // The form reports its success after a delay, and this page may be gone by then.
    QPointer<GXCircleDetailsViewController> self(this);
    edit->setCallback([self](const std::shared_ptr<GXCircleDetailModel>&) {
        if (self) self->editFinished();
    });
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(edit, true);
}

void GXCircleDetailsViewController::editFinished() {
    configureBasicInfo();
    if (_list) _list->reloadRows();
    // Sent last, so a listener finds both the model and the header already up to date.
    emit circleEdited();
}

void GXCircleDetailsViewController::didPostButtonTouched() {
    // The gate gives the reason why the user may not post; an empty text lets the user through.
    const QString gate = GXCircleDetailMenu::postGate(_model->memberState(), _model->canOperate());
    if (!gate.isEmpty()) {
        GXTipView::showWithTitle(gate);
        return;
    }
    // The keys are plain strings that the compiler cannot check, so circelid has to keep the
    // spelling the opened screen expects. The page hands itself over as a plain object pointer,
    // which does not keep it alive.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("PostController"),
                                 {{QStringLiteral("circelid"), _model->mdlId},
                                  {QStringLiteral("circledc"), QVariant::fromValue<QObject*>(this)}});
}

void GXCircleDetailsViewController::didMemberButtonTouched(int listType) {
    // The same pattern as for posting, with rules of its own for the member list: a text refuses,
    // an empty one opens it.
    const QString gate = GXCircleDetailMenu::memberListGate(_model->memberState(), _model->canOperate());
    if (!gate.isEmpty()) {
        GXTipView::showWithTitle(gate);
        return;
    }
    auto* list = new GXCircleMemberListViewController();
    list->setListType(listType);
    list->setCircleId(_model->mdlId);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

// ---- feed rows

void GXCircleDetailsViewController::didClickUser(const GXUser& user) {
    if (user.code() == GXSessionState::userCode())
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{QStringLiteral("shouldShowBack"), true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), user.code()}});
}

void GXCircleDetailsViewController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ParticipantController"),
                                 {{QStringLiteral("url"), url.toString()}});
}

void GXCircleDetailsViewController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* viewer = GXScreenRegistry::createScreen(
        QStringLiteral("IMGOrigController"),
        {{QStringLiteral("objid"), objectId}, {QStringLiteral("module"), module}});
    // Presented over the page, not pushed; if the registry makes no screen, the tap has no effect.
    if (viewer) presentViewController(viewer, true);
}

void GXCircleDetailsViewController::didGetImage(const GXDynamic&) {
    // A picture that has arrived can change the height of its row. heightForRow would go on giving
    // the stored value, so all heights are dropped before the rows are made again.
    _postHeights.clear();
    if (_list) _list->reloadRows();
}

// ---- the list

int GXCircleDetailsViewController::numberOfRows(pf::TableView*, int section) {
    // The second section holds the counter row, the sticky rows, then the posts or one placeholder
    // row. Two sticky posts and ten posts make 13 rows; two sticky posts and no posts make 4.
    if (section == 0) return 1;
    const Order order = currentOrder();
    const int posts = int(_list->rows().size());
    return 1 + int(_lists.visibleStickPosts(order).size()) + (posts > 0 ? posts : 1);
}

// Follows the same row order as numberOfRows, cellForRow and didSelectRow; a change to one has to
// be made in all four.
double GXCircleDetailsViewController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) return _model->hasChatRoom ? kHeaderRowHeight : kHeaderRowHeightNoRoom;
    const Order order = currentOrder();
    // This asks for sticky posts at all, not for those visible in this order, so the counter row
    // keeps its height when the tab changes.
    if (indexPath.row == 0) return _lists.stickPosts().isEmpty() ? kCountRowHeightNoSticks : kCountRowHeight;
    const int sticks = int(_lists.visibleStickPosts(order).size());
    if (indexPath.row <= sticks) return kStickRowHeight;
    const auto& posts = _list->rows();
    if (posts.isEmpty()) return kEmptyRowHeight;
    // The counter row and the sticky rows come off the index: with two sticky posts, row 5 is the
    // post at index 2.
    const auto& post = posts.at(indexPath.row - 1 - sticks);
    // An empty entry takes no room; didSelectRow does not open one either.
    if (!post) return 0;
    // Measuring a post is done once and kept under its address. The store is emptied where the
    // rows are replaced or their look may change.
    const auto known = _postHeights.find(post.get());
    if (known != _postHeights.end()) return known->second;
    const double height = GXDCellPostForRow::heightForDynamicPost(*post);
    _postHeights.emplace(post.get(), height);
    return height;
}

double GXCircleDetailsViewController::heightForHeader(pf::TableView*, int section) {
    return section == 1 ? kTabsHeaderHeight : 0;
}

pf::View* GXCircleDetailsViewController::makeTabsHeader() {
    auto* header = new pf::View(QRectF(0, 0, kScreenWidthPoints, kTabsHeight));
    header->setTag(kTabsTag);
    header->setBackgroundColor(Qt::white);
    // The position in this table also picks the button's place and width from kTabX and kTabW, so
    // the lines here have to follow the order of those two arrays.
    const struct {
        const char* title;
        int tag;
        Order order;
    } tabs[] = {{"按回复时间", kTabReplyTag, Order::Reply},
                {"按发帖时间", kTabPostTimeTag, Order::PostTime},
                {"只读精华", kTabBestTag, Order::Best}};
    QPointer<GXCircleDetailsViewController> self(this);
    for (int i = 0; i < 3; ++i) {
        auto* button = new pf::Button(QRectF(kTabX[i], 0, kTabW[i], kTabsHeight));
        button->setTitle(QString::fromUtf8(tabs[i].title));
        button->titleLabel()->setFont(pf::Font::systemFont(kTabFont));
        button->setTitleColor(circleHex(kTabColour));
        button->setTitleColor(circleHex(kTabSelectedColour), pf::Control::Selected);
        button->setTag(tabs[i].tag);
        // Copied out, because the table is a local that no longer exists when the button is
        // tapped.
        const Order order = tabs[i].order;
        button->addAction(pf::Control::TouchUpInside, [self, order](pf::Control*) {
            if (self) self->selectOrder(order);
        });
        header->addSubview(button);
    }
    // The first place is provisional: viewForHeader moves the bar under the selected tab before it
    // returns the header.
    auto* bar = new pf::View(QRectF(kTabX[1], kTabBarY, kTabBarW, kTabBarH));
    bar->setBackgroundColor(circleHex(kTabBarColour));
    bar->setUserInteractionEnabled(false);
    bar->setTag(kTabBarTag);
    header->addSubview(bar);
    return header;
}

pf::View* GXCircleDetailsViewController::viewForHeader(pf::TableView*, int section) {
    if (section != 1) return nullptr;
    // Built once and then brought up to date on each call, so changing the order does not make new
    // buttons.
    if (!_tabsHeader) _tabsHeader = makeTabsHeader();
    const int index = int(currentOrder());
    // The number of the order picks the tag: 0 is the reply tab, 1 the posting-time tab, and any
    // other value the essence tab.
    const int selectedTag = index == 0 ? kTabReplyTag : index == 1 ? kTabPostTimeTag : kTabBestTag;
    for (pf::View* sub : _tabsHeader->subviews()) {
        if (auto* button = qobject_cast<pf::Button*>(sub)) {
            button->setSelected(button->tag() == selectedTag);
            // The bar is a sibling of the buttons, so it is looked up by its tag and takes its
            // left edge from the selected button.
            if (button->tag() == selectedTag) {
                for (pf::View* bar : _tabsHeader->subviews())
                    if (bar->tag() == kTabBarTag)
                        bar->setFrame(QRectF(button->frame().x(), kTabBarY, kTabBarW, kTabBarH));
            }
        }
    }
    return _tabsHeader;
}

pf::TableViewCell* GXCircleDetailsViewController::cellForRow(pf::TableView* tableView,
                                                             const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The header row is one fixed cell owned outside the table's reuse, so the chat button is
        // prepared again each time the table asks for it.
        configureChatRoomRow();
        return _viewDetails->cellBasicInfo();
    }
    const Order order = currentOrder();
    const auto sticks = _lists.visibleStickPosts(order);
    const auto& posts = _list->rows();
    if (indexPath.row == 0) {
        const QString id = QString::fromLatin1(kCircleCountCellId);
        // A reused cell already has its label, so the label is built for a new cell alone and the
        // text is set below for both.
        auto* cell = tableView->dequeueReusableCell(id);
        if (!cell) {
            cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, id);
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
            auto* label = new pf::Label(QRectF(0, kCountLabelY, kScreenWidthPoints, kCountLabelH));
            label->setTag(kCountLabelTag);
            label->setTextColor(circleHex(kCountColour));
            label->setBackgroundColor(Qt::transparent);
            label->setTextAlignment(pf::TextAlignment::Center);
            label->setFont(pf::Font::systemFont(kCountFont));
            cell->contentView()->addSubview(label);
        }
        // The label is found by its tag, because a plain cell has no member for it. The cast holds
        // as long as no other kind of view in this cell carries that tag.
        for (pf::View* sub : cell->contentView()->subviews())
            if (sub->tag() == kCountLabelTag)
                static_cast<pf::Label*>(sub)->setText(QStringLiteral("帖子 %1").arg(_lists.counter(order)));
        return cell;
    }
    if (indexPath.row <= sticks.size()) {
        const QString id = QString::fromLatin1(kCircleTopCellId);
        auto* cell = static_cast<GXCircleTopCell*>(tableView->dequeueReusableCell(id));
        if (!cell) {
            cell = new GXCircleTopCell(id);
            cell->setCircleName(_model->mdlName);
        }
        const int count = int(_lists.stickPosts().size());
        cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row - 1, false));
        cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row - 1, true));
        cell->setStickModel(sticks.at(indexPath.row - 1));
        return cell;
    }
    if (posts.isEmpty()) {
        // With sticky posts above, the text about a circle without content would be untrue, so the
        // row stays blank.
        if (!_lists.stickPosts().isEmpty()) return GXCell::blankCell();
        const QString id = QString::fromLatin1(kCircleEmptyCellId);
        auto* cell = static_cast<SearchResultEmptyCell*>(tableView->dequeueReusableCell(id));
        if (!cell) cell = new SearchResultEmptyCell(id);
        cell->setOffset(kEmptyRowOffset);
        cell->setTitle(QStringLiteral("圈子刚起步，还没有内容哦！"));
        return cell;
    }
    const QString id = QString::fromLatin1(kCirclePostCellId);
    auto* cell = static_cast<GXDCellPostForRow*>(tableView->dequeueReusableCell(id));
    if (!cell) cell = new GXDCellPostForRow(id);
    // Set on reused cells as well as new ones, so taps on users and pictures come back to this
    // page.
    cell->setDelegate(this);
    cell->setDynamicPost(posts.at(indexPath.row - 1 - sticks.size()));
    return cell;
}

void GXCircleDetailsViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    // Done before any screen opens, so the row is not still marked when the user comes back.
    tableView->deselectRow(indexPath, true);
    pf::NavigationController* nav = navigationController();
    if (indexPath.section == 0) {
        openIntro();
        return;
    }
    if (indexPath.row == 0) return;
    const Order order = currentOrder();
    const auto sticks = _lists.visibleStickPosts(order);
    const QVariant page = QVariant::fromValue<QObject*>(this);
    // Sticky rows come straight after the counter, so row 1 is the first of them. They open the
    // same screen as posts do but with postType 0, where posts have 1.
    if (indexPath.row <= sticks.size()) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("DynamicDetailController"),
                                     {{QStringLiteral("initpostid"), sticks.at(indexPath.row - 1).postId},
                                      {QStringLiteral("postType"), 0},
                                      {QStringLiteral("circledc"), page}});
        return;
    }
    const auto& posts = _list->rows();
    const int index = indexPath.row - 1 - int(sticks.size());
    // This also catches the placeholder row: with two sticky posts and no posts, row 3 gives index
    // 0, which is not below a size of 0, so the tap does nothing.
    if (index < 0 || index >= posts.size() || !posts.at(index)) return;
    GXScreenRegistry::pushScreen(nav, QStringLiteral("DynamicDetailController"),
                                 {{QStringLiteral("initpostid"), posts.at(index)->post.postid},
                                  {QStringLiteral("postType"), 1},
                                  {QStringLiteral("circledc"), page}});
}

#include "moc_GXCircleDetailsViewController.cpp"
