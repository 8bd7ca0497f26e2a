/*
 * Shows one subject with its body, review entries and comments above a bar for commenting,
 * sorting, collecting and sharing. viewDidLoad starts the first load through the sort button's
 * handler; the answer is kept in _subject, and showDetail builds the content view once and then
 * hands it the same object again after each reload. Collecting and deleting change _subject only
 * when the service has agreed, then bring the bar up to date. Further comment pages go from the
 * content view through downloadMoreComments and back by its done callback. Tapped links, users and
 * pictures lead to other screens.
 */
#include "home/GXCullingSubjectController.h"

#include "home/ActivityHold.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "postmodels/GXComment.h"
#include "postmodels/PostActionService.h"
#include "router/GXScreenRegistry.h"
#include "router/ObjectLink.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareObj.h"
#include "sharing/ShareSheet.h"

namespace {
constexpr double kBarHeight = 44;
constexpr double kBarButtonWidth = 80;
}  // namespace

GXCullingSubjectController::GXCullingSubjectController(QObject* parent) : GXObjectJumpController(parent) {
    setStrPageName(QStringLiteral("专题"));
    // The handler is shared and keeps this listener until it is told otherwise, so the destructor
    // has to remove it.
    ShareHandler::sharedInstance().addListener(this);
}

pf::Button* GXCullingSubjectController::barButton(double x, const QString& title, const char* normal,
                                                  const char* highlighted, const char* selected) {
    auto* button = new pf::Button(QRectF(x, 1, kBarButtonWidth, kBarHeight));
    button->titleLabel()->setFont(pf::Font::boldSystemFont(11));
    button->setTitle(title, pf::Control::Normal);
    button->setTitle(title, pf::Control::Highlighted);
    // "white 0.8": the grey of that brightness, readable on the white bar.
    button->setTitleColor(QColor::fromRgbF(0.8, 0.8, 0.8), pf::Control::Normal);
    button->setTitleColor(QColor(134, 204, 42), pf::Control::Highlighted);
    button->setTitleEdgeInsets(pf::EdgeInsets{26, -57, 0, 0});
    button->setImageEdgeInsets(pf::EdgeInsets{0, 11, 14, 11});
    button->setImage(pf::Image::named(normal), pf::Control::Normal);
    button->setImage(pf::Image::named(highlighted), pf::Control::Highlighted);
    // Buttons without a selected state pass nullptr, as the comment and share buttons do.
    if (selected) button->setImage(pf::Image::named(selected), pf::Control::Selected);
    // Needs _viewBottomBar, so loadView creates the bar before it asks for the first button.
    _viewBottomBar->addSubview(button);
    return button;
}

GXCullingSubjectController::~GXCullingSubjectController() {
    ShareHandler::sharedInstance().removeListener(this);
    // An open question outlives the page: it must not answer a gone page; nor may a comment row.
    if (_alert) _alert->setDelegate(nullptr);
    if (_csubjectView) _csubjectView->setCommentDelegate(nullptr);
}

void GXCullingSubjectController::loadView() {
    GXObjectJumpController::loadView();
    view()->setBackgroundColor(Qt::white);
    const QRectF b = view()->bounds();
    _viewBottomBar = new pf::View(QRectF(0, b.height() - kBarHeight, b.width(), kBarHeight));
    _viewBottomBar->setBackgroundColor(Qt::white);
    // The bar stays hidden until a subject has loaded, since most of its buttons act on one.
    _viewBottomBar->setHidden(true);
    auto* line = new pf::View(QRectF(0, 0, b.width(), 1));
    line->setBackgroundColor(UIColorHex::hexChangeFloat("dddddd"));
    _viewBottomBar->addSubview(line);
    // The four buttons stand side by side, 80 wide each, at 0, 80, 160 and 240, so they take up
    // 320 from the left edge.
    _btnComment = barButton(0, QStringLiteral("评论"), "com_bt_tab_comment_normal",
                            "com_bt_tab_comment_selected", nullptr);
    _btnSorted = barButton(80, QStringLiteral("倒序查看"), "com_bt_tab_positive_normal",
                           "com_bt_tab_positive_selected", "com_bt_tab_positive_no");
    _btnCollect = barButton(160, QStringLiteral("收藏"), "com_bt_tab_collection_normal",
                            "com_bt_tab_collection_selected", "com_bt_tab_collection_no");
    _btnShare = barButton(240, QStringLiteral("分享"), "com_bt_tab_share_normal", "com_bt_tab_share_selected",
                          nullptr);
    // The actions hold a guarded pointer, so one that fires after the controller is gone does
    // nothing.
    QPointer<GXCullingSubjectController> self(this);
    _btnComment->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        // A null comment makes this a comment on the subject itself and not a reply.
        if (self) self->openComposer(nullptr);
    });
    _btnSorted->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->didSortedButtonClicked();
    });
    _btnCollect->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->didCollectButtonClicked();
    });
    _btnShare->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->didShareButtonClicked();
    });
    view()->addSubview(_viewBottomBar);
}

void GXCullingSubjectController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    navbar()->setTitle(QStringLiteral("专题"));
    // Runs beside the subject's load; neither waits for the other.
    getBingList();
    didSortedButtonClicked();  // opens in reverse order and sends the first load
}

void GXCullingSubjectController::getBingList() {
    HomeService::boundPlatforms(this,
                                [this](HomeService::BoundPlatforms bound, const ServiceFailure& failure) {
                                    if (failure) return;  // nothing is shown for a failed list
                                    _isSinaBinded = bound.sina;
                                    _isRenRenBinded = bound.renren;
                                });
}

void GXCullingSubjectController::shareManagerAuthorizeResp(const CredentialObj& credential) {
    if (credential.err) {
        // Just an error with code 0 may bring up the cancelled text; other errors end silently.
        if (credential.err->code != 0) return;
        if (const QString tip = ShareHandler::cancelledAuthorizationText(credential.type); !tip.isEmpty())
            GXTipView::showWithTitle(tip);
        return;
    }
    const QString platform = ShareHandler::boundPlatformCode(credential.type);
    // A credential type without a platform code has nothing to bind.
    if (platform.isEmpty()) return;
    PostActionService::addBound(
        this, platform, credential.userID, credential.accessToken, credential.expirationDate,
        [this, platform](const PostActionService::Outcome& outcome, const ServiceFailure&) {
            if (!outcome.accepted) return;  // nothing is shown otherwise
            // The flags follow only once the service has accepted the binding: "01" sets the Sina
            // one, "03" the RenRen one. Another code still gets the success message.
            if (platform == QLatin1String("01")) _isSinaBinded = true;
            if (platform == QLatin1String("03")) _isRenRenBinded = true;
            GXTipView::showWithTitle(QStringLiteral("绑定成功"));
        });
}

void GXCullingSubjectController::toastFailure(const ServiceFailure& failure) {
    // The service's own words are shown only for a refusal that carries some; an empty message
    // falls back to the network text.
    const bool message = failure.layer() == ServiceFailure::Layer::Envelope && !failure.message().isEmpty();
    GXTipView::showWithTitle(message ? failure.message() : QString::fromUtf8(kit::kNetworkFailText));
}

void GXCullingSubjectController::downloadSubject() {
    // The hold is captured by the answer and released there before anything else, so the activity
    // display ends on each path below.
    auto hold = ActivityHold::show();
    HomeService::SubjectRequest request{_subjectid, source(), objectid(), _isDescending};
    HomeService::subjectDetails(
        request, this, [hold, this](std::shared_ptr<GXCullingSubject> loaded, const ServiceFailure& failure) {
            hold->release();
            // A refusal is tested before the general failure because it is handled differently: it
            // shows the service's message and offers no reload button, while the other failures
            // do.
            if (failure.layer() == ServiceFailure::Layer::Envelope) {
                _viewBottomBar->setHidden(true);
                toastFailure(failure);
                return;
            }
            if (failure) {
                GXTipView::tipNetworkFail();
                showReloadButton();
                _viewBottomBar->setHidden(true);
                return;
            }
            // The first answer is kept whole. Later ones are copied into the same object, which
            // the content view was given too, so title, poster and body stay as first loaded.
            if (!_subject) {
                _subject = loaded;
            } else {
                // A reload replaces only the comments.
                _subject->arrComment = loaded->arrComment;
                _subject->numOfComment = loaded->numOfComment;
                _subject->nextPageComment = loaded->nextPageComment;
                _subject->everCommented = loaded->everCommented;
                _subject->isFavorite = loaded->isFavorite;
            }
            _viewBottomBar->setHidden(false);
            showDetail();
        });
}

void GXCullingSubjectController::reloadButtonClicked(pf::Button* button) {
    GXObjectJumpController::reloadButtonClicked(button);
    // Asks again in the present order; going through didSortedButtonClicked would turn the order
    // round.
    downloadSubject();
}

void GXCullingSubjectController::showDetail() {
    refreshButtons();
    // The view is built on the first success and kept; after that only setSubject runs. Its height
    // leaves out the 44 of the bottom bar.
    if (!_csubjectView) {
        QRectF frame = contentRect();
        frame.setHeight(frame.height() - kBarHeight);
        _csubjectView = new CullingSubjectView(frame);
        QPointer<GXCullingSubjectController> self(this);
        _csubjectView->linkTapped = [self](const QUrl& url) {
            if (self) self->openLink(url);
        };
        _csubjectView->reviewSelected = [self](const GXCulling& entry) {
            // Without a navigation controller there is nowhere to push, so the next page is not
            // even created.
            if (!self || !self->navigationController()) return;
            auto* next = new GXCullingSubjectController();
            next->setSubjectid(entry.cullingid());
            self->navigationController()->pushViewController(next, true);
        };
        _csubjectView->moreCommentsWanted = [self](const QString& path, const QString& timestamp,
                                                   CullingSubjectView::Comments::Done done) {
            if (self) self->downloadMoreComments(path, timestamp, std::move(done));
        };
        // Comment rows report to this controller; the destructor takes the delegate away again.
        _csubjectView->setCommentDelegate(this);
        view()->addSubview(_csubjectView);
    }
    _csubjectView->setSubject(_subject);
}

void GXCullingSubjectController::downloadMoreComments(const QString& path, const QString& timestamp,
                                                      CullingSubjectView::Comments::Done done) {
    auto hold = ActivityHold::show();
    // The sort order goes along with the path and timestamp, so a further page is asked for in the
    // same order as the first.
    HomeService::subjectComments(
        path, _subject ? _subject->code : QString(), _isDescending, timestamp, this,
        [hold, done](HomeService::CommentPage page, const ServiceFailure& failure) {
            hold->release();
            // The list words a transport failure; any other failure but a refusal is told the same.
            if (failure && !failure.isTransport() && failure.layer() != ServiceFailure::Layer::Envelope)
                GXTipView::tipNetworkFail();
            // done runs on failure too, so the list hears how its request ended.
            done(std::move(page.comments), failure, page.nextPage);
        });
}

void GXCullingSubjectController::refreshButtons() {
    // Without a subject the page counts as not collected and sorting is off. Deleting the last
    // comment takes numOfComment from 1 to 0 and so disables the sort button.
    const bool favorite = _subject && _subject->isFavorite;
    _btnCollect->setSelected(favorite);
    _btnCollect->setTitle(favorite ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    _btnSorted->setEnabled(_subject && _subject->numOfComment > 0);
}

void GXCullingSubjectController::didSortedButtonClicked() {
    // The order is flipped before the load because downloadSubject reads it for the request. The
    // title names the order a tap would switch to: while descending it offers 正序查看.
    _isDescending = !_isDescending;
    _btnSorted->setTitle(_isDescending ? QStringLiteral("正序查看") : QStringLiteral("倒序查看"));
    downloadSubject();
}

void GXCullingSubjectController::didCollectButtonClicked() {
    if (!_subject) return;
    // Adding is sent at once; removing asks first and goes on in clickedButtonAtIndex.
    if (!_subject->isFavorite) return updateCollection(true);
    auto* alert = new pf::AlertView(QString(), QStringLiteral("确定要取消收藏吗?"), this, QString(),
                                    {QStringLiteral("确认"), QStringLiteral("取消")});
    // Remembered so that the destructor can detach the question from this page.
    _alert = alert;
    alert->show();
}

void GXCullingSubjectController::clickedButtonAtIndex(pf::AlertView*, int index) {
    // Index 0 is 确认, the first title given to the alert; 取消 and other indexes leave the favorite
    // alone.
    if (index == 0) updateCollection(false);
}

// Needs a loaded _subject: the answer dereferences it. Both ways in hold to this, as
// didCollectButtonClicked returns without one and the question is only asked after that test.
void GXCullingSubjectController::updateCollection(bool add) {
    auto hold = ActivityHold::show();
    HomeService::subjectFavorite(
        _subjectid, add, this, [hold, this](std::monostate, const ServiceFailure& failure) {
            hold->release();
            _hasChange = true;
            if (failure) return toastFailure(failure);
            _subject->isFavorite = !_subject->isFavorite;
            // The flag has been flipped already, so its new value gives the sign: a count of 5
            // becomes 6 after collecting and 4 after removing. With no current user there is no
            // count to change.
            if (GXUserCenterModel* me = GXUserCenterModel::current())
                me->numberFavorites += _subject->isFavorite ? 1 : -1;
            GXTipView::showWithTitle(_subject->isFavorite ? QStringLiteral("收藏成功")
                                                          : QStringLiteral("已从您的收藏中取消"));
            refreshButtons();
        });
}

void GXCullingSubjectController::deleteComment(int index) {
    // An index outside the list, or no subject yet, is ignored. From here on the id is used, since
    // positions may shift before the service answers.
    if (!_subject || index < 0 || index >= _subject->arrComment.size()) return;
    deleteCommentWithId(_subject->arrComment.at(index)->cmtid);
}

// Nothing changes until the service confirms; then the user's count, the subject's count, the
// list, the view and the bar follow in turn. The answer uses _subject, so a subject must be
// loaded, as it is when comment rows exist.
void GXCullingSubjectController::deleteCommentWithId(const QString& commentid) {
    auto hold = ActivityHold::show();
    HomeService::deleteSubjectComment(commentid, this,
                                      [hold, this, commentid](std::monostate, const ServiceFailure& failure) {
                                          hold->release();
                                          if (failure) return toastFailure(failure);
                                          if (GXUserCenterModel* me = GXUserCenterModel::current())
                                              me->numberComments -= 1;
                                          GXTipView::showWithTitle(QStringLiteral("评论已删除"));
                                          _subject->numOfComment -= 1;
                                          // A reference, so the entry is removed from the subject
                                          // itself and refresh can show the result.
                                          QList<std::shared_ptr<GXComment>>& comments = _subject->arrComment;
                                          for (qsizetype i = 0; i < comments.size(); ++i) {
                                              if (comments.at(i)->cmtid != commentid) continue;
                                              comments.removeAt(i);
                                              // Stops at the first match, because removeAt shifts
                                              // the later entries and the index would no longer
                                              // fit. An id that is not in the list, for instance
                                              // after a reload, removes nothing.
                                              break;
                                          }
                                          if (_csubjectView) _csubjectView->refresh();
                                          refreshButtons();
                                      });
}

void GXCullingSubjectController::openComposer(const std::shared_ptr<GXComment>& replyTo) {
    // Posted before the composer is made, so observers of this name hear it even if no screen
    // opens.
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("stopPlayer"));
    QVariantMap values{
        {"module", 2}, {"postID", _subjectid}, {"everCommented", _subject ? _subject->everCommented : false}};
    // The commentID is what makes it a reply; it is left out for a comment on the subject.
    if (replyTo) values.insert(QStringLiteral("commentID"), replyTo->cmtid);
    pf::NavigationController* nav = navigationController();
    pf::ViewController* screen =
        GXScreenRegistry::createScreen(QStringLiteral("sendCommentController"), values);
    // Until it is pushed the screen belongs to this method, so it is deleted when there is no
    // navigation controller. If the registry gave no screen, deleting null does nothing.
    if (!nav || !screen) {
        delete screen;
        return;
    }
    // The composer's answer to a finished comment: the comments reload (the new one among them) and
    // the composer goes.
    QPointer<GXCullingSubjectController> self(this);
    // Page and composer are guarded separately, as either may be gone when the block runs; each
    // half then works without the other.
    QPointer<pf::ViewController> guard(screen);
    const GXScreenBlock finished = [self, guard] {
        if (self) self->downloadSubject();
        if (guard && guard->navigationController()) guard->navigationController()->popViewController(true);
    };
    // The block goes in by a second call because it needs a pointer to the screen, which exists
    // only after createScreen.
    GXScreenRegistry::applyValues(screen, {{"onCommentFinishBlock", QVariant::fromValue(finished)}});
    nav->pushViewController(screen, true);
}

void GXCullingSubjectController::didClickUser(const GXUser& user) {
    const QString me = pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
    // The empty test matters when no username is stored: an empty code would then equal it and
    // open the user's own center.
    if (!user.code().isEmpty() && user.code() == me)
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
    else
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                     {{"userCode", user.code()}});
}

void GXCullingSubjectController::didClickLink(const QString& link) {
    // Opens in the web screen whatever the address is; openLink, by contrast, sorts addresses
    // through objectLinkForURL first.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXWebviewController"),
                                 {{"url", link}});
}

void GXCullingSubjectController::didClickComment(const std::shared_ptr<GXComment>& comment) {
    // The tapped comment becomes the one replied to.
    if (comment) openComposer(comment);
}

void GXCullingSubjectController::didSelectDeleteComment(CommentView* row) {
    // The id is read from the row's own comment, so the row's position in the list plays no part.
    if (row && row->comment()) deleteCommentWithId(row->comment()->cmtid);
}

void GXCullingSubjectController::didClickCommentImage(const QVariantList& images, int index) {
    // The viewer is presented over the page, not pushed; if the registry makes no screen, the tap
    // does nothing.
    if (pf::ViewController* viewer = GXScreenRegistry::createScreen(
            QStringLiteral("IMGOrigController"), {{"arrUrls", images}, {"initIndex", index}}))
        presentViewController(viewer, true);
}

bool GXCullingSubjectController::didCommentViewGetImage(CommentView*) {
    if (!_csubjectView) return false;
    // The view is marked and laid out at once, so the new layout is in place before the row gets
    // its answer. False means there is no content view to lay out.
    _csubjectView->setNeedsLayout();
    _csubjectView->layoutIfNeeded();
    return true;
}

ObjectLink GXCullingSubjectController::objectLinkForURL(const QString& url) {
    const QString prefix = ObjectLink::linkPrefix();
    if (url.startsWith(prefix)) {
        // The last two parts count, id before type: with "abc/2" after the prefix the type is 2
        // and the id "abc", and parts before them are ignored. A last part that is no number gives
        // type 0. With fewer than two parts the address goes on to the web test below.
        const QStringList parts = url.mid(prefix.size()).split(QLatin1Char('/'));
        if (parts.size() >= 2) return ObjectLink(QString(), parts.last().toInt(), parts.at(parts.size() - 2));
    }
    // Web addresses open as web pages, secure ones as well.
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return ObjectLink(QString(), ObjectLink::WebPage, url);
    // Anything else, such as another scheme, gives a default link.
    return ObjectLink();
}

void GXCullingSubjectController::openLink(const QUrl& url) {
    jumpWithObject(objectLinkForURL(url.toString()), QString());
}

void GXCullingSubjectController::didShareButtonClicked() {
    ShareObj share;
    share.type = ShareObj::Subject;
    share.owner = _subjectid;
    // Sharing works before the subject has loaded too, with a stock title and no picture; the
    // content repeats the title.
    share.title = _subject && !_subject->title.isEmpty() ? _subject->title : QStringLiteral("精彩分享");
    share.content = share.title;
    if (_subject && !_subject->posterURLString.isEmpty()) {
        share.imgUrl = _subject->posterURLString;
        share.imgData = GXFileManager::fileWithURL(QUrl(_subject->posterURLString));
    }
    // The three values are put in by one arg call, so a percent sign inside one of them is not
    // taken for a place marker. For the id "42" the link ends in "/subject/42".
    share.shareLink = QStringLiteral("%1/%2/subject/%3")
                          .arg(GXBuildManager::shareHost(), GXBuildManager::tarvelProductCode(), _subjectid);
    share.userId = pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
    ShareSheet::presentInController(this, share);
}

#include "moc_GXCullingSubjectController.cpp"
