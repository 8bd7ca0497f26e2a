/*
 * Runs a post's detail screen: it loads the post, shows it in a body view, and turns toolbar, menu
 * and body taps into service calls or further screens. firstLoad sets _detail, and many handlers
 * return early until it is there. Mode presses change _toolbar and then refill the same detail
 * object through reloadForMode. Menu taps come back by index to gxActionDidClickButtonIndex, some
 * passing through a confirm alert before a request goes out. Essence changes and deletion add to
 * counters that back() hands to the circle page.
 */
#include "postdetail/DynamicDetailController.h"

#include <QImage>
#include "feeditems/GXAudioButton.h"
#include "feeditems/GXPostRemoved.h"
#include "kit/GXAccuse.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXLocationController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "postdetail/DynamicDetailView.h"
#include "postdetail/PostDetailService.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareSheet.h"

#include <QColor>

namespace {

const QColor kDetailLineColor(0xdd, 0xdd, 0xdd);
const QColor kDetailTitleColor(0x92, 0x92, 0x92);
const QColor kDetailTitleHighlighted(0x41, 0xab, 0xbb);

// The envelope's words after a moderation call, whatever its state: none when it said nothing,
// the network tip only when no reply came.
void toastModeration(const PostDetailService::Outcome& outcome, const ServiceFailure& failure) {
    // Transport failure is tested first, so the message is read only when a reply came back.
    if (failure.isTransport()) {
        GXTipView::tipNetworkFail();
        return;
    }
    if (!outcome.message.isEmpty()) GXTipView::showWithTitle(outcome.message);
}

}  // namespace

// The controller listens for share authorizations from construction on; shareManagerAuthorizeResp
// receives them, and the destructor takes the listener out again.
DynamicDetailController::DynamicDetailController(QObject* parent) : GXStatisticController(parent) {
    setStrPageName(QStringLiteral("帖子详情"));
    ShareHandler::sharedInstance().addListener(this);
}

// Everything that was handed this object as listener or delegate is told to forget it, so none of
// them calls into a destroyed controller. Progress still counted is then given back one by one,
// because the indicator is shared and requests may be pending when the screen goes.
DynamicDetailController::~DynamicDetailController() {
    ShareHandler::sharedInstance().removeListener(this);
    GXAudioButton::clearShared();
    if (_body) {
        _body->setDynDetailCtrl(nullptr);
        _body->setDetailDelegate(nullptr);
    }
    if (_alert) _alert->setDelegate(nullptr);
    if (_sheet) _sheet->setDelegate(nullptr);
    while (_progressShown > 0) hideProgress();
}

void DynamicDetailController::loadView() {
    GXStatisticController::loadView();
    view()->setBackgroundColor(Qt::white);
    // The container gives up kToolbarHeight at its lower end so the body does not lie under the
    // toolbar.
    const QRectF content = contentRect();
    _container =
        new pf::View(QRectF(content.x(), content.y(), content.width(), content.height() - kToolbarHeight));
    view()->addSubview(_container);

    const double width = view()->bounds().width();
    _toolbarView = new pf::View(QRectF(0, view()->bounds().height() - kToolbarHeight, width, kToolbarHeight));
    _toolbarView->setBackgroundColor(Qt::white);
    view()->addSubview(_toolbarView);
    _toolbarLine = new pf::View(QRectF(0, 0, width, 1));
    _toolbarLine->setBackgroundColor(kDetailLineColor);
    _toolbarView->addSubview(_toolbarLine);
    struct Entry {
        const char* title;
        const char* normal;
        const char* selected;
        void (DynamicDetailController::*press)();
    };
    // The order of the entries is relied on by index elsewhere: 0 is comment, 1 is order and 2 is
    // poster-only in setToolbarState, pressPosterOnly and composerFinished. The first titles and
    // images match a fresh DetailToolbarState, which is descending and shows all posters.
    const Entry entries[] = {
        {"评论", "com_bt_tab_comment_normal", "com_bt_tab_comment_selected",
         &DynamicDetailController::pressComment},
        {"正序查看", "com_bt_tab_positive_normal", "com_bt_tab_positive_selected",
         &DynamicDetailController::pressOrder},
        {"只看楼主", "com_bt_tab_owner_normal", "com_bt_tab_owner_selected",
         &DynamicDetailController::pressPosterOnly},
        {"更多", "com_bt_tab_more_normal", "com_bt_tab_more_selected",
         &DynamicDetailController::showMoreMenu},
    };
    double x = 0;
    for (const Entry& entry : entries) {
        auto* button = new pf::Button(QRectF(x, 1, kToolbarButtonWidth, kToolbarHeight));
        button->setTitle(QString::fromUtf8(entry.title));
        button->titleLabel()->setFont(pf::Font::boldSystemFont(11));
        button->setTitleColor(kDetailTitleColor);
        button->setTitleColor(kDetailTitleHighlighted, pf::Control::Highlighted);
        button->setImage(pf::Image::named(entry.normal));
        button->setImage(pf::Image::named(entry.selected), pf::Control::Highlighted);
        button->setTitleEdgeInsets({26, -57, 0, 0});
        button->setImageEdgeInsets({0, 11, 14, 11});
        if (entry.press)
            button->addAction(pf::Control::TouchUpInside,
                              [this, press = entry.press](pf::Control*) { (this->*press)(); });
        _toolbarView->addSubview(button);
        _toolbarButtons.append(button);
        x += kToolbarButtonWidth;
    }

    // The badge is built once and kept hidden. This frame is provisional: composerFinished moves
    // the badge above the comment button before showing it. Interaction is off because it is a
    // notice and not something to press.
    _badge = new pf::Button(QRectF(84, view()->bounds().height() - 80, kBadgeWidth, kBadgeHeight));
    _badge->setTitle(QStringLiteral("积分+1"));
    _badge->titleLabel()->setFont(pf::Font::boldSystemFont(16));
    _badge->setTitleColor(Qt::white);
    _badge->setBackgroundColor(QColor(0, 0, 0, 204));
    _badge->setUserInteractionEnabled(false);
    _badge->setHidden(true);
    view()->addSubview(_badge);
}

void DynamicDetailController::viewDidLoad() {
    GXStatisticController::viewDidLoad();
    setTitle(QStringLiteral("详情"));
    if (navbar()) navbar()->setTitle(QStringLiteral("详情"));
    // With three or more screens on the stack, plain back no longer reaches the root in one step,
    // so the shortcut is offered. With two, back already leads there.
    if (navigationController() && navigationController()->viewControllers().size() >= 3)
        showBackToRootButton();
    // This returns at once while no detail is loaded; the reply in firstLoad calls it again when
    // there is something to show.
    setToolbarState();
    firstLoad();
}

// Each call must be matched by one hideProgress. The count is this screen's own share of the
// common indicator: with two requests running it is 2, and the destructor can return exactly what
// is left.
void DynamicDetailController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void DynamicDetailController::hideProgress() {
    // At 0 this screen has nothing to give back, and a further hide would reach an indicator that
    // others may be using.
    if (_progressShown == 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Loads the post under its initial id, with the current mode and the source and object it was
// opened from. The reply ends in one of three ways: a network failure offers a reload, a detail is
// shown, and anything else hides the toolbar contents.
void DynamicDetailController::firstLoad() {
    showProgress();
    PostDetailService::detail(this, _initpostid, _toolbar.modeView(), source(), objectid(),
                              [this](PostDetailService::Detail detail, const ServiceFailure& failure) {
                                  hideProgress();
                                  if (failure.isTransport()) {
                                      GXTipView::tipNetworkFail();
                                      // The reload button leads through reloadButtonClicked back
                                      // to firstLoad. The toolbar is left as it is, since the post
                                      // may still exist.
                                      showReloadButton();
                                      return;
                                  }
                                  if (!failure && detail) {
                                      // The detail is stored before showDetail, which takes it
                                      // from the member and not from an argument.
                                      _detail = std::move(detail);
                                      showDetail();
                                  } else {
                                      // Refused, or no detail in the reply: the post is gone.
                                      GXTipView::showWithTitle(QStringLiteral("帖子已被删除!"));
                                      _toolbarLine->setHidden(true);
                                      for (pf::Button* button : _toolbarButtons) button->setHidden(true);
                                  }
                                  setToolbarState();
                              });
}

void DynamicDetailController::reloadButtonClicked(pf::Button* button) {
    firstLoad();
    GXStatisticController::reloadButtonClicked(button);
}

// Compares detail pointers, not contents, to decide whether the body can stay. reloadForMode
// refills the same object, so the body is kept and given the detail again; a second firstLoad
// brings a new object, so the old body is replaced.
void DynamicDetailController::showDetail() {
    if (!_detail) return;
    if (_body && _body->dynamicDetail() != _detail) {
        // deleteLater leaves the old body alive until the event loop gets to it, so both links are
        // cut first and it cannot report taps for a detail that is no longer shown.
        _body->setDynDetailCtrl(nullptr);
        _body->setDetailDelegate(nullptr);
        _body->removeFromSuperview();
        _body->deleteLater();
        _body = nullptr;
    }
    if (!_body) {
        _body = new DynamicDetailView(_container->bounds());
        _body->setBackgroundColor(Qt::white);
        _body->setDynDetailCtrl(this);
        _body->setDetailDelegate(this);
        _container->addSubview(_body);
    }
    // The mode flags are set on a new and a kept body alike, and before the detail is handed over,
    // so the body already knows the mode when it receives the detail.
    _body->setIsDescending(_toolbar.descending());
    _body->setIsViewingLZ(_toolbar.viewingPosterOnly());
    _body->setDynamicDetail(_detail);
}

// Runs after the composer reports success. It needs both _detail and _body; openComposer makes
// sure of the detail, and showDetail creates the body for it. A reply passes false and so earns no
// badge.
void DynamicDetailController::composerFinished(bool newComment) {
    // everCommented as it was before this reload.
    const bool firstComment = newComment && !_detail->everCommented;
    _body->setIsDescending(_toolbar.descending());
    _body->setIsViewingLZ(_toolbar.viewingPosterOnly());
    // The first-comment test has to be made before this call, since a reload may bring back
    // everCommented as already true.
    _body->downloadDetail(false);
    if (!firstComment || _toolbarButtons.isEmpty()) return;
    // The button lives in the toolbar and the badge in the screen's view, so the button's
    // rectangle is converted to the view's coordinates before it is used for placing.
    const QRectF comment = _toolbarButtons[0]->convertRectTo(_toolbarButtons[0]->bounds(), view());
    // The badge is centred on the button and starts 35 above its top: a button from x 0 to 80 with
    // its top at 400 puts the badge's centre at 40 and its top at 365.
    _badge->setFrame(
        QRectF(comment.center().x() - kBadgeWidth / 2, comment.top() - 35, kBadgeWidth, kBadgeHeight));
    _badge->setHidden(false);
    view()->bringSubviewToFront(_badge);
    pf::Clock::shared().schedule(
        kBadgeMs, [this] { _badge->setHidden(true); }, this);
}

void DynamicDetailController::pressComment() { openComposer(nullptr); }

// A null replyTo means a new comment on the post; otherwise the composer gets the comment's own
// parentid as the post and its cmtid as the comment answered. Without a loaded detail there is
// nothing to comment on and the call does nothing.
void DynamicDetailController::openComposer(const std::shared_ptr<GXComment>& replyTo) {
    if (!_detail) return;
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("stopPlayer"));
    QVariantMap values{{"postID", replyTo ? replyTo->parentid : _detail->postid},
                       {"everCommented", _detail->everCommented}};
    if (replyTo) values.insert(QStringLiteral("commentID"), replyTo->cmtid);
    pf::NavigationController* nav = navigationController();
    pf::ViewController* screen =
        GXScreenRegistry::createScreen(QStringLiteral("sendCommentController"), values);
    // A screen that is not pushed has no one else to own it here, so it is deleted. Deleting null
    // is harmless, which covers the case where creation itself failed.
    if (!nav || !screen) {
        delete screen;
        return;
    }
    // The composer's answer after a successful comment: the body reloads, a first comment earns the
    // badge, and the composer goes.
    QPointer<DynamicDetailController> self(this);
    // The finishing block runs much later, when either screen may be gone. Both are held weakly
    // and tested one by one, so the composer is still popped if this controller no longer exists.
    QPointer<pf::ViewController> guard(screen);
    const GXScreenBlock finished = [self, guard, newComment = !replyTo] {
        if (self) self->composerFinished(newComment);
        if (guard && guard->navigationController()) guard->navigationController()->popViewController(true);
    };
    // The block goes in after creation because it has to refer to the screen it belongs to, and
    // before the push so it is in place when the composer appears.
    GXScreenRegistry::applyValues(screen, {{"onCommentFinishBlock", QVariant::fromValue(finished)}});
    nav->pushViewController(screen, true);
}

void DynamicDetailController::didClickUser(const GXUser& user) {
    const QString me =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("username")).toString();
    // The signed-in user's own code opens their own centre, with a back button asked for. The
    // empty test matters when no username is stored: an empty code would otherwise equal it and
    // open the user's own centre.
    if (!user.code().isEmpty() && user.code() == me)
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{"userCode", user.code()}});
}

void DynamicDetailController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ParticipantController"),
                                 {{"url", url.toString()}});
}

// The viewer gets an object id and module here, whereas didClickCommentImage hands it the list of
// images directly. In both cases the index picks the picture shown first.
void DynamicDetailController::didTapPosterOf(const QString& objectId, const QString& module, int index) {
    if (pf::ViewController* viewer =
            GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                           {{"objid", objectId}, {"module", module}, {"initIndex", index}}))
        presentViewController(viewer, true);
}

void DynamicDetailController::didClickCommentImage(const QVariantList& images, int index) {
    if (pf::ViewController* viewer = GXScreenRegistry::createScreen(
            QStringLiteral("IMGOrigController"), {{"arrUrls", images}, {"initIndex", index}}))
        presentViewController(viewer, true);
}

void DynamicDetailController::didClickComment(const std::shared_ptr<GXComment>& comment) {
    // A null comment must stop here, because openComposer would take it as a request for a new
    // comment and not a reply.
    if (comment) openComposer(comment);
}

void DynamicDetailController::didClickLocation(double latitude, double longitude) {
    // The check comes before the map is created, so no controller is left without an owner when
    // there is no stack to push it on.
    if (!navigationController()) return;
    auto* map = new GXLocationController();
    map->setCoordinate({latitude, longitude});
    navigationController()->pushViewController(map, true);
}

void DynamicDetailController::didClickLink(const QString& link) {
    if (!navigationController()) return;
    auto* page = new GXWebviewController();
    page->setUrl(link);
    navigationController()->pushViewController(page, true);
}

// A video is opened as a web page, by the same path as a link.
void DynamicDetailController::didClickVideo(const QString& video) { didClickLink(video); }

void DynamicDetailController::dynamicDetailViewDidSelectCircle(DynamicDetailView*, const QString& circleid) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXCircleDetailsViewController"),
                                 {{"circleId", circleid}});
}

void DynamicDetailController::dynamicDetailViewDidJoinCircleButtonClicked(DynamicDetailView* view,
                                                                          pf::Button*) {
    if (!_detail || !_detail->circle) return;
    // An accepted application moves the body's relation (to "待审核" where the circle needs an
    // application); the apply page may outlive this screen, so the block holds the body weakly.
    const QPointer<DynamicDetailView> body = view ? view : _body.data();
    // The block carries no reference to the controller, just the weak body, and does nothing once
    // that body is destroyed or replaced.
    const GXScreenBlock applied = [body] {
        if (!body) return;
        body->resetCircleRelation();
        body->configCircleRelated();
    };
    GXScreenRegistry::pushScreen(
        navigationController(), QStringLiteral("GXCircleApplyJoinViewController"),
        {{"circleId", _detail->circle->circleid}, {"successBlock", QVariant::fromValue(applied)}});
}

void DynamicDetailController::setToolbarState() {
    // Needs a loaded detail and all four buttons, as fixed indices are used below. It may be
    // called at any time after loadView, and request callbacks call it to bring the buttons in
    // line with the detail.
    if (!_detail || _toolbarButtons.size() < 4) return;
    for (int i = 0; i < _toolbarButtons.size(); ++i)
        _toolbarButtons[i]->setFrame(QRectF(i * kToolbarButtonWidth, 1, kToolbarButtonWidth, kToolbarHeight));
    // Commenting follows the post's own permission, so a post that takes no comments leaves the
    // button visible but disabled.
    _toolbarButtons[0]->setEnabled(_detail->canComment);
    _toolbarButtons[2]->setTitle(_toolbar.posterOnlyTitle());
    _toolbarButtons[1]->setTitle(_toolbar.orderTitle());
    const QStringList order = _toolbar.orderImages();
    _toolbarButtons[1]->setImage(pf::Image::named(order[0]));
    _toolbarButtons[1]->setImage(pf::Image::named(order[1]), pf::Control::Highlighted);
}

void DynamicDetailController::pressOrder() {
    // The flags have to change before reloadForMode, which reads modeView from them for its
    // request.
    _toolbar.pressOrder();
    reloadForMode();
}

void DynamicDetailController::pressPosterOnly() {
    _toolbar.pressPosterOnly();
    const QStringList images = _toolbar.posterOnlyImages();
    _toolbarButtons[2]->setImage(pf::Image::named(images[0]));
    _toolbarButtons[2]->setImage(pf::Image::named(images[1]), pf::Control::Highlighted);
    reloadForMode();
}

// Fetches the post again in the current mode and copies the mode-dependent parts into the detail
// already on screen. Source and object id are left empty here, unlike in firstLoad.
void DynamicDetailController::reloadForMode() {
    if (!_detail) return;
    showProgress();
    // The reply holds on to the object the request was made for, so it fills that one and keeps it
    // alive even if _detail has been replaced meanwhile.
    const std::shared_ptr<GXDynamicDetail> shown = _detail;
    PostDetailService::detail(this, shown->postid, _toolbar.modeView(), {}, {},
                              [this, shown](PostDetailService::Detail fresh, const ServiceFailure& failure) {
                                  hideProgress();
                                  if (failure.isTransport()) GXTipView::tipNetworkFail();
                                  if (!failure && fresh) {
                                      // The shown detail is kept and refilled; its flags stay.
                                      shown->arrComment = fresh->arrComment;
                                      shown->arrJoined = fresh->arrJoined;
                                      shown->arrItemVoted = fresh->arrItemVoted;
                                      shown->arrVoteItem = fresh->arrVoteItem;
                                      shown->countComments = fresh->countComments;
                                      shown->urlMoreJoin = fresh->urlMoreJoin;
                                      shown->urlMoreCmt = fresh->urlMoreCmt;
                                      shown->everCommented = fresh->everCommented;
                                      // _body already holds this same object if nothing replaced
                                      // it, so showDetail refreshes the body in place and does not
                                      // build a new one.
                                      showDetail();
                                  }
                                  setToolbarState();
                              });
}

void DynamicDetailController::showMoreMenu() {
    if (!_detail) return;
    // The menu is built for its titles and not stored. The tap handler builds it again from the
    // same detail to turn the index into an action, so its rows must depend on the detail alone.
    const DetailMoreMenu menu = DetailMoreMenu::forDetail(*_detail);
    auto* sheet = new GXActionSheetView(menu.titles(), this);
    _sheet = sheet;
    view()->addSubview(sheet);
}

// The order is part of the request: a reason's position plus 1 is the type given to GXAccuse. The
// cancel row has to stay last, since the tap handler leaves the last row out.
QStringList DynamicDetailController::reportReasons() {
    return {"色情、政治等违法内容", "广告和恶意炒作", "低俗图片或头像", "其他", "取消"};
}

// Serves both sheets, the more menu and the report reasons, which deliver nothing but an index.
// _sheetShowsReasons tells them apart.
void DynamicDetailController::gxActionDidClickButtonIndex(int index) {
    if (!_detail) return;
    // Reading the flag also clears it, so the next sheet is taken as the more menu again. Of the
    // five rows, 0 to 3 send types 1 to 4 and row 4 sends nothing.
    if (std::exchange(_sheetShowsReasons, false)) {
        // Reasons count from 1; the last row cancels.
        if (index >= 0 && index < reportReasons().size() - 1)
            GXAccuse::accuseWithType(index + 1, GXAccuse::Post, _detail->postid);
        return;
    }
    using Action = DetailMoreMenu::Action;
    // Pinning or favoriting changes a row's title but not its place; the rows vary with circleAuth
    // and ownership. For a moderator index 1 is essence, for others it is share.
    switch (DetailMoreMenu::forDetail(*_detail).actionAt(index)) {
        case Action::Pin:
            pin();
            break;
        case Action::Essence:
            essence();
            break;
        case Action::Favorite:
            favorite();
            break;
        case Action::Delete:
            // Ownership is settled here and kept in the purpose, so the confirmed deletion sends
            // the matching type, also for a moderator deleting their own post.
            askToConfirm(DetailMoreMenu::deletesOwnPost(*_detail) ? Confirm::DeleteOwn : Confirm::DeleteOther,
                         QStringLiteral("真的要删除该贴吗？"), QStringLiteral("删除"));
            break;
        case Action::Report: {
            // Set before the second sheet appears, so that its tap is read as a reason and not as
            // a row of the more menu.
            _sheetShowsReasons = true;
            auto* sheet = new GXActionSheetView(reportReasons(), this);
            _sheet = sheet;
            view()->addSubview(sheet);
            break;
        }
        case Action::Share:
            // The share starts after a delay, so share() tests the detail and its id again when it
            // runs. The controller is passed as the context of the scheduled call.
            if (!_detail->postid.isEmpty())
                pf::Clock::shared().schedule(
                    kShareDelayMs, [this] { share(); }, this);
            break;
        case Action::Cancel:
            break;
    }
}

// The alert's answer does not say what was asked, so the purpose is remembered here for
// didClickDoneButton. One slot is enough for one open question; asking another overwrites it.
void DynamicDetailController::askToConfirm(Confirm purpose, const QString& question, const QString& confirm) {
    _confirm = purpose;
    auto* alert = new GXAlertView(QString(), question, this);
    if (alert->btnDone()) alert->btnDone()->setTitle(confirm);
    if (alert->btnCancel()) alert->btnCancel()->setTitle(QStringLiteral("取消"));
    _alert = alert;
    alert->show();
}

void DynamicDetailController::didClickDoneButton(GXAlertView*) {
    // The purpose is taken out as it is read, so a second call for the same question finds None
    // and cannot send the request twice.
    const Confirm purpose = std::exchange(_confirm, Confirm::None);
    if (!_detail) return;
    switch (purpose) {
        case Confirm::CancelFavorite: {
            showProgress();
            const auto shown = _detail;
            PostDetailService::favorite(
                this, shown->postid, false,
                [this, shown](const auto& outcome, const ServiceFailure& failure) {
                    hideProgress();
                    if (failure.isTransport()) {
                        GXTipView::tipNetworkFail();
                    } else if (!failure) {
                        // The flag and the user's favorite count move only after the service
                        // accepted the change. The next more menu reads the flag and offers 收藏
                        // again.
                        shown->isMyFavorite = false;
                        moveFavoriteCount(-1);
                        GXTipView::showWithTitle(QStringLiteral("已从您的收藏中取消"));
                    } else if (!outcome.message.isEmpty()) {
                        GXTipView::showWithTitle(outcome.message);
                    }
                    setToolbarState();
                });
            break;
        }
        case Confirm::DeleteOwn:
            deletePost(true);
            break;
        case Confirm::DeleteOther:
            deletePost(false);
            break;
        case Confirm::None:
            break;
    }
}

// Adding is sent at once, while removing asks first and continues in didClickDoneButton. The
// caller has already made sure that _detail is set.
void DynamicDetailController::favorite() {
    if (_detail->isMyFavorite) {
        askToConfirm(Confirm::CancelFavorite, QStringLiteral("确定要取消收藏吗?"), QStringLiteral("确认"));
        return;
    }
    showProgress();
    const auto shown = _detail;
    PostDetailService::favorite(this, shown->postid, true,
                                [this, shown](const auto& outcome, const ServiceFailure& failure) {
                                    hideProgress();
                                    if (failure.isTransport()) {
                                        GXTipView::tipNetworkFail();
                                    } else if (!failure) {
                                        shown->isMyFavorite = true;
                                        moveFavoriteCount(1);
                                        GXTipView::showWithTitle(QStringLiteral("收藏成功"));
                                    } else if (!outcome.message.isEmpty()) {
                                        GXTipView::showWithTitle(outcome.message);
                                    }
                                    setToolbarState();
                                });
}

// Asks for the opposite of the present flag and turns the flag only on success, so a refused call
// leaves the menu title as it was.
void DynamicDetailController::pin() {
    showProgress();
    const auto shown = _detail;
    PostDetailService::top(this, shown->postid, !shown->isTop,
                           [this, shown](const auto& outcome, const ServiceFailure& failure) {
                               hideProgress();
                               if (!failure) shown->isTop = !shown->isTop;
                               toastModeration(outcome, failure);
                           });
}

void DynamicDetailController::essence() {
    showProgress();
    const auto shown = _detail;
    PostDetailService::essence(this, shown->postid, !shown->isEssence,
                               [this, shown](const auto& outcome, const ServiceFailure& failure) {
                                   // Set before the result is looked at, so back() tells the
                                   // circle page to refresh even after a failed call.
                                   _needsCircleRefresh = true;
                                   hideProgress();
                                   if (!failure) {
                                       shown->isEssence = !shown->isEssence;
                                       // The flag has just been turned, so it holds the new state:
                                       // setting essence adds 1 and removing it takes 1 away.
                                       // Doing both in one visit sums to 0.
                                       _circleEssenceChange += shown->isEssence ? 1 : -1;
                                   }
                                   toastModeration(outcome, failure);
                               });
}

void DynamicDetailController::deletePost(bool ownPost) {
    showProgress();
    const auto shown = _detail;
    PostDetailService::deletePost(this, shown->postid, ownPost,
                                  [this, shown](const auto& outcome, const ServiceFailure& failure) {
                                      _needsCircleRefresh = true;
                                      hideProgress();
                                      toastModeration(outcome, failure);
                                      // A failed deletion keeps the screen open with its message
                                      // shown; the notice, the counters and the way back are for a
                                      // post that is really gone.
                                      if (failure) return;
                                      // Every list that shows the post lets its row go (我的帖子) or reads
                                      // its posts again (the circle's page, the feed).
                                      GXChangeNotice<GXPostRemoved>::post({shown->postid});
                                      // The counters must be final before back(), which copies
                                      // them into its report. Deleting an essence post reports
                                      // posts -1 and essence -1; if it was made essence during
                                      // this visit, the +1 and -1 cancel out.
                                      _circlePostChange -= 1;
                                      if (shown->isEssence) _circleEssenceChange -= 1;
                                      back();
                                  });
}

// Without a current user model there is no count to move. Otherwise the result stops at 0, so
// removing a favorite at count 0 leaves it at 0.
void DynamicDetailController::moveFavoriteCount(int change) {
    if (GXUserCenterModel* me = GXUserCenterModel::current())
        me->numberFavorites = detailCountAfter(me->numberFavorites, change);
}

void DynamicDetailController::back(pf::Control* sender) {
    pf::NavigationController* nav = navigationController();
    // A controller that is not on a navigation stack was presented, so it is dismissed, and no
    // change report is sent.
    if (!nav || !nav->viewControllers().contains(this)) {
        dismissViewController(true);
        return;
    }
    // The circle page that opened the post hears how its posts changed.
    QPointer<pf::ViewController> page = qobject_cast<pf::ViewController*>(_circledc.data());
    const QVariantMap change{
        {"refresh", _needsCircleRefresh}, {"posts", _circlePostChange}, {"essence", _circleEssenceChange}};
    GXStatisticController::back(sender);
    // A visit that changed nothing sends no report, so the circle page is not asked to refresh for
    // mere reading. Any one of the three values is enough to send all of them.
    if (page && (_needsCircleRefresh || _circlePostChange || _circleEssenceChange))
        GXScreenRegistry::performAction(QStringLiteral("GXCircleDetailsViewController::postChanged"), page,
                                        change);
}

// Fills the share object from the payload, whose texts are already cut and never empty, and opens
// the share sheet over this screen.
void DynamicDetailController::share() {
    if (!_detail || _detail->postid.isEmpty()) return;
    const QString me =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("username")).toString();
    const DetailSharePayload payload = DetailSharePayload::forDetail(*_detail, GXBuildManager::shareHost(),
                                                                     GXBuildManager::tarvelProductCode(), me);
    ShareObj object;
    object.type = ShareObj::Post;
    object.owner = _detail->postid;
    object.title = payload.title;
    object.content = payload.content;
    object.imgUrl = payload.imgUrl;
    object.shareLink = payload.shareLink;
    object.userId = payload.userId;
    // The bytes found for the picture's address are used only if they decode as an image. An empty
    // address, no bytes or undecodable data all fall back to the app icon, so the share still
    // carries a picture.
    const QByteArray cached =
        payload.imgUrl.isEmpty() ? QByteArray() : GXFileManager::fileWithURL(QUrl(payload.imgUrl));
    if (!cached.isEmpty() && !QImage::fromData(cached).isNull())
        object.imgData = cached;
    else
        object.imgData = pf::Image::named(QStringLiteral("app_icon")).pngData();
    ShareSheet::presentInController(this, object);
}

// Receives every authorization answer of the share handler while this controller is registered. An
// error with code 0 is treated as a cancelled authorization and may show a tip; other codes end
// here without one.
void DynamicDetailController::shareManagerAuthorizeResp(const CredentialObj& resp) {
    if (resp.err) {
        if (resp.err->code != 0) return;
        if (const QString tip = ShareHandler::cancelledAuthorizationText(resp.type); !tip.isEmpty())
            GXTipView::showWithTitle(tip);
        return;
    }
    const QString source = ShareHandler::boundPlatformCode(resp.type);
    // An empty code means there is no platform to bind this type to, so no request is sent.
    if (source.isEmpty()) return;
    // The callback captures nothing and just shows a tip, so it does not depend on the state of
    // this screen.
    PostActionService::addBound(this, source, resp.userID, resp.accessToken, resp.expirationDate,
                                [](const PostDetailService::Outcome&, const ServiceFailure& failure) {
                                    if (!failure) GXTipView::showWithTitle(QStringLiteral("绑定成功"));
                                });
}

#include "moc_DynamicDetailController.cpp"
