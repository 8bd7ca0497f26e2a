/*
 * Shows how many runs a campus card has, switching between a login panel and a count panel inside
 * one scroll view. Every count goes through loginWithName, whether it comes from the stored card,
 * the login button or a pull down, and its answer picks the panel. After a count the address of
 * the share picture is fetched quietly; the picture itself is loaded at the latest when the user
 * shares. Requests remember the value of _account at their start, and logout raises it, so late
 * answers for the previous card are dropped.
 */
#include "campus/GXHeraldController.h"

#include "campus/CampusMetrics.h"
#include "campus/CountView.h"
#include "campus/HeraldAccountManager.h"
#include "campus/HeraldInfoView.h"
#include "campus/HeraldLoginView.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"
#include "services/GXSessionState.h"
#include "sharing/ShareSheet.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace M = CampusMetrics;

namespace {
constexpr char kServerUnreachable[] = "无法连接体育系服务器";

// Needs a non-empty list: bounded(n) yields 0 to n - 1, so each text can be drawn and the index
// stays in range.
QString pick(const QStringList& texts) { return texts.at(QRandomGenerator::global()->bounded(texts.size())); }
}  // namespace

GXHeraldController::GXHeraldController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("跑操"));
}

// Balances the open progress indicators and detaches this object as delegate. The QPointers show
// which views still exist, and those must not call back into a destroyed controller.
GXHeraldController::~GXHeraldController() {
    while (_progressShown > 0) hideProgress();
    if (_scroll) _scroll->setDelegate(nullptr);
    if (_viewPullDown) _viewPullDown->setDelegate(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
}

const QStringList& GXHeraldController::ordinarySlogans() {
    static const QStringList slogans{
        QStringLiteral("宁为操场好色鬼，\n不做床上懒死鬼！"),
        QStringLiteral("听说跑操有助于\n增加遇见男/女神的几率！"),
        QStringLiteral("少年你好几天没去跑步了，\n你爸妈知道吗？"),
        QStringLiteral("天天窝在宿舍里\n还想不想和男/女神牵手了！"),
        QStringLiteral("你造吗？\n学长的女朋友是跑操时候认识的！"),
        QStringLiteral("连续三天跑操，\n考试通过率增加200%！"),
        QStringLiteral("听说跑操是会上瘾的。"),
    };
    return slogans;
}

// Compares with the full-term count: exactly that many runs draws one of two congratulations, one
// more draws from the texts for going beyond it, and one less falls through to the ordinary
// slogans.
QString GXHeraldController::sloganForCount(int count) {
    if (count == M::kFullTermCount)
        return pick({QStringLiteral("修成正果，功德圆满，明年再见！"),
                     QStringLiteral("哇，本学期跑操经验值满点！\n快去炫耀一下！")});
    if (count > M::kFullTermCount)
        return pick({QStringLiteral("快告诉大家跑操是不是会上瘾！"), QStringLiteral("跑神！！！")});
    return pick(ordinarySlogans());
}

QString GXHeraldController::shareLink() { return QStringLiteral("https://m.campus.example/"); }

void GXHeraldController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// The guard keeps the count from going below zero, so an unmatched call hides nothing.
void GXHeraldController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXHeraldController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _scroll = new pf::ScrollView(content);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setAlwaysBounceVertical(true);
    _scroll->setDelegate(this);
    // Scrolling, and with it the pull-down refresh, stays off until configWithCount has a count to
    // show.
    _scroll->setScrollEnabled(false);
    _scroll->setContentSize(content.size());
    auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { view()->endEditing(true); });
    _scroll->addGestureRecognizer(tap);
    view()->addSubview(_scroll);

    const QRectF panel(QPointF(0, 0), content.size());
    // Both panels fill the same rectangle and start hidden; the outcome of a count or the lack of
    // a stored password decides which one appears.
    _loginView = new HeraldLoginView(panel);
    _loginView->setHidden(true);
    _loginView->btnLogin()->addAction(pf::Control::TouchUpInside,
                                      [this](pf::Control*) { loginButtonClicked(); });
    _scroll->addSubview(_loginView);
    _infoView = new HeraldInfoView(panel);
    _infoView->setHidden(true);
    _infoView->btnLogout()->addAction(pf::Control::TouchUpInside,
                                      [this](pf::Control*) { logoutButtonClicked(); });
    _scroll->addSubview(_infoView);

    // Sits directly above the content: with a panel 500 high its top is at -500 and its lower edge
    // at 0, so it comes into view only when the user pulls down.
    _viewPullDown = new RefreshTableHeaderView(panel.translated(0, -panel.height()));
    _viewPullDown->setDelegate(this);
    _scroll->addSubview(_viewPullDown);
}

void GXHeraldController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("跑操"));
    if (navbar()) navbar()->setTitle(QStringLiteral("跑操"));
    QString name;
    QString password;
    HeraldAccountManager::getName(&name, &password);
    // A stored password starts a count at once, without showing the form.
    if (!password.isEmpty()) {
        loginWithName(name, password, true);
    } else {
        showLoginPanel();
    }
    _loginView->txdName()->setText(name);
    // The answer to an automatic login doesn't set the card number, so it has to be filled in
    // here.
    _infoView->labCode()->setText(QStringLiteral("编号：%1").arg(name));
}

// Turns scrolling off along with the switch, as the form has nothing to refresh.
void GXHeraldController::showLoginPanel() {
    _infoView->setHidden(true);
    _loginView->setHidden(false);
    _scroll->setScrollEnabled(false);
}

void GXHeraldController::loginButtonClicked() {
    const QString name = _loginView->txdName()->text();
    const QString password = _loginView->txdPwd()->text();
    if (name.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入一卡通账号"));
        return;
    }
    if (password.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入密码"));
        return;
    }
    view()->endEditing(true);
    loginWithName(name, password, false);
}

// autoLogin marks credentials that came from the store; the answer then neither saves them again
// nor rewrites the card number. Each path through the answer must end a running pull-down, or
// _isDownRefreshing would stay set and the header would go on being told that it is loading.
void GXHeraldController::loginWithName(const QString& name, const QString& password, bool autoLogin) {
    showProgress();
    CampusService::runningCount(
        this, name, password,
        [this, name, password, autoLogin, account = _account](CampusService::RunningAnswer answer,
                                                              const ServiceFailure& failure) {
            hideProgress();
            if (account != _account) {
                // The card was logged out while this count was on its way.
                if (_isDownRefreshing) finishPullingDown();
                return;
            }
            if (failure) {
                // Nothing counted and nothing saved: the panels stay as they were.
                GXTipView::showWithTitle(QString::fromUtf8(kServerUnreachable));
                if (_isDownRefreshing) finishPullingDown();
                return;
            }
            using Kind = CampusService::RunningAnswer::Kind;
            // The order matters: configWithCount puts the new number into the count view, and
            // getShareImageURL reads it from there for its request.
            if (answer.kind == Kind::Count) {
                configWithCount(answer.count);
                if (!autoLogin) {
                    _infoView->labCode()->setText(QStringLiteral("编号：%1").arg(name));
                    // Saved only after a count came back, so refused credentials never reach the
                    // store from here.
                    HeraldAccountManager::saveName(name, password);
                }
                getShareImageURL(false);
                if (_isDownRefreshing) finishPullingDown();
                return;
            }
            if (answer.kind == Kind::AccountError)
                GXTipView::showWithTitle(QStringLiteral("您的卡号或密码错误"));
            else if (answer.kind == Kind::ServerError)
                GXTipView::showWithTitle(QString::fromUtf8(kServerUnreachable));
            // A refused card and a server error both lead back to the form, unlike the failed
            // request above, which leaves the panels alone.
            showLoginPanel();
            if (_isDownRefreshing) finishPullingDown();
        });
}

// Switches to the count panel and places the share button, so sharing is offered only once there
// is a count.
void GXHeraldController::configWithCount(int count) {
    auto* share = GXNavigationBar::backButtonTarget([this](pf::Control*) { shareButtonClicked(); });
    share->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_share_normal")));
    share->setImage(pf::Image::named(QStringLiteral("com_bt_ttb_share_pressed")), pf::Control::Highlighted);
    share->setBackgroundImage(pf::Image());
    share->setBackgroundImage(pf::Image(), pf::Control::Highlighted);
    if (navbar()) navbar()->setRighView(share);
    _loginView->setHidden(true);
    _scroll->setScrollEnabled(true);
    _infoView->setHidden(false);
    // A negative count is shown as 0: -3 becomes 0 for both the number and the slogan.
    const int shown = std::max(0, count);
    _infoView->viewCount()->setCount(shown);
    _infoView->viewCount()->executeAnimation();
    _infoView->labSlogan()->setText(sloganForCount(shown));
}

// With interactive false it only prepares the address and any cached picture, without indicator or
// tips. With true, the user is waiting for the share: failure gives a tip, and success goes on to
// showShare or to the download.
void GXHeraldController::getShareImageURL(bool interactive) {
    if (interactive) showProgress();
    // The count itself: the label is still climbing when the address is first asked for.
    CampusService::runningShareImage(
        this, QString::number(_infoView->viewCount()->count()),
        [this, interactive, account = _account](const QString& url, const ServiceFailure& failure) {
            if (interactive) hideProgress();
            // Tested after hideProgress, so a dropped answer still takes its indicator back.
            if (account != _account) return;
            if (!failure) {
                _imgurl = url;
                // A picture already on disk spares the later download; without one _image keeps
                // its value.
                const QByteArray cached = GXFileManager::fileWithURL(QUrl(url));
                if (!cached.isEmpty()) _image = pf::Image::fromData(cached);
            }
            if (!interactive) return;
            if (failure) {
                GXTipView::tipNetworkFail();
                return;
            }
            if (!_image.isNull())
                showShare();
            else
                downloadImage(true, true);
        });
}

// share says whether the share sheet follows. If it does, a failed download falls back to the app
// icon so that the sheet has a picture; if not, a failure leaves _image untouched.
void GXHeraldController::downloadImage(bool share, bool showActivity) {
    if (showActivity) showProgress();
    CampusService::downloadToCache(
        this, _imgurl,
        [this, share, showActivity, account = _account](const QString& path, const ServiceFailure& failure) {
            if (showActivity) hideProgress();
            if (account != _account) return;
            if (!failure) {
                _image = pf::Image::fromFile(path);
                // A download can succeed and still give no readable picture, so the icon stands in
                // here as well.
                if (_image.isNull()) _image = pf::Image::named(QStringLiteral("app_icon"));
            } else if (share) {
                _image = pf::Image::named(QStringLiteral("app_icon"));
            }
            if (share) showShare();
        });
}

// Expects _image to be filled: the callers test it first, or set the app icon when the download
// brought nothing.
void GXHeraldController::showShare() {
    ShareObj object;
    object.type = 5;
    object.imgUrl = _imgurl;
    object.imgData = _image.pngData();
    object.title = QStringLiteral("跑操分享");
    const QString app = NSBundleGXExtend::appName();
    // The two-argument form of arg replaces both places in one pass, so a percent sign with a
    // digit in the app name is not taken for a placeholder.
    object.content =
        QStringLiteral("我刚刚在“%1”查询了跑操次数。做跑操达人，就上“%2”！跑出你的风度！").arg(app, app);
    object.shareLink = shareLink();
    object.userId = GXSessionState::userCode();
    ShareSheet::presentInController(this, object);
}

// Picks up at the first missing piece: no address fetches it, an address with a picture shares at
// once, and an address alone downloads the picture first.
void GXHeraldController::shareButtonClicked() {
    if (_imgurl.isEmpty())
        getShareImageURL(true);
    else if (!_image.isNull())
        showShare();
    else
        downloadImage(true, true);
}

void GXHeraldController::logoutButtonClicked() {
    _alert = new pf::AlertView(QString(), QStringLiteral("确定退出当前一卡通账号？"), this,
                               QStringLiteral("确定"), {QStringLiteral("取消")});
    _alert->show(window());
}

void GXHeraldController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // Checks the alert as well as the index, so only index 0 of the alert opened last by
    // logoutButtonClicked logs the card out.
    if (alert == _alert && index == 0) logout();
}

// Works on local state alone and sends no request. A count started with _account at 0 finds 1 when
// it returns and changes nothing but the progress and pull-down state.
void GXHeraldController::logout() {
    // Answers still on their way belong to the card that just left.
    ++_account;
    HeraldAccountManager::clear();
    if (navbar()) navbar()->setRighView(nullptr);
    _scroll->setScrollEnabled(false);
    _loginView->setHidden(false);
    _loginView->txdPwd()->setText(QString());
    _infoView->setHidden(true);
    // The timer stops before the label is emptied, since a running animation could write a number
    // into it again.
    _infoView->viewCount()->clearTimer();
    _infoView->viewCount()->labCount()->setText(QString());
    _infoView->labCode()->setText(QString());
    _infoView->labSlogan()->setText(QString());
    // Without this the next card could share the previous card's picture, as shareButtonClicked
    // goes by these two values.
    _imgurl.clear();
    _image = pf::Image();
}

void GXHeraldController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    // The header follows the scrolling only while the form is hidden, so pulling on the form can't
    // start a refresh.
    if (_loginView->isHidden()) _viewPullDown->refreshScrollViewDidScroll(scrollView);
}

void GXHeraldController::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool) {
    if (_loginView->isHidden()) _viewPullDown->refreshScrollViewDidEndDragging(scrollView);
}

// Sets the flag before the request, because loginWithName's answer uses it to decide whether a
// pull-down has to be ended. The stored card is counted, not what is typed in the form.
void GXHeraldController::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView*) {
    _isDownRefreshing = true;
    QString name;
    QString password;
    HeraldAccountManager::getName(&name, &password);
    loginWithName(name, password, true);
}

std::optional<QDateTime> GXHeraldController::refreshTableHeaderDataSourceLastUpdated(
    RefreshTableHeaderView*) {
    // Returns the current time at each call; no time of an earlier count is kept.
    return QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime());
}

// Clears the flag before telling the header, which asks refreshTableHeaderDataSourceIsLoading for
// it.
void GXHeraldController::finishPullingDown() {
    _isDownRefreshing = false;
    if (_viewPullDown && _scroll) _viewPullDown->refreshScrollViewDataSourceDidFinishedLoading(_scroll);
}

#include "moc_GXHeraldController.cpp"
