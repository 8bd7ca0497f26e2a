/*
 * Shows a message box with a live count of the units left, sends the text as a join request and,
 * once accepted, runs the opener's block and goes back after a delay. loadView() creates the views
 * and configure() then dresses them, so the second relies on the first having run. Each text
 * change passes through textViewDidChange(), which keeps the placeholder and the counter in step
 * with the input. The keyboard is observed from viewWillAppear() to viewWillDisappear(), and every
 * change of its height ends in layoutForKeyboard(). _running allows one request at a time and
 * tells the destructor whether the activity indicator is still up.
 */
#include "circles/GXCircleApplyJoinViewController.h"

#include "circlemodels/GXCircleJoinExchange.h"
#include "circles/CircleMetrics.h"
#include "circles/CircleTabService.h"
#include "kit/GXActionSheetView.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/GXTipView.h"
#include "kit/ScreenMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TextView.h"
#include "services/ServiceFailure.h"

namespace {
namespace Exchange = GXCircleJoinExchange;
constexpr double kPanelMargin = 7;
constexpr double kBoxHeight = 180;
constexpr double kCounterWidth = 90;
constexpr double kCounterHeight = 30;
// The label takes the left 45 of the counter's 90 and the clear button gets the rest.
constexpr double kCounterLabelWidth = 45;
// Kept free between the box and the keyboard. Without a keyboard the same 14 comes off the panel's
// height, which leaves 7 above the box and 7 below it.
constexpr double kKeyboardGap = 14;
constexpr double kKeyboardSlide = 0.3;
}  // namespace

GXCircleApplyJoinViewController::GXCircleApplyJoinViewController(QObject* parent)
    : GXCircleCommonViewController(parent) {
    setStrPageName(QStringLiteral("申请加入%1").arg(QStringLiteral("圈子")));
}

GXCircleApplyJoinViewController::~GXCircleApplyJoinViewController() {
    // A request still running has shown the indicator and its reply would have hidden it; the page
    // going first has to do that itself.
    if (_running) GXActivity::hide(true);
    // The text view can outlast this destructor's body and must not call back into a page that is
    // being torn down.
    if (_txtvApply) _txtvApply->setDelegate(nullptr);
    // The sheet answers this page; it goes with it.
    delete _clearSheet.data();
}

void GXCircleApplyJoinViewController::loadView() {
    GXCircleCommonViewController::loadView();
    view()->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    // The panel fills the view under the bar as it stands below the status bar; a view that also
    // covers the status bar moves the panel down under its strip (configureComponent()).
    const QRectF b = view()->bounds();
    const double strip = GXController::isIOS7() ? ScreenMetrics::kStatusStripHeight : 0;
    const double top = CircleMetrics::kCommonBarHeight;
    _viewApply = new pf::View(QRectF(0, top, b.width(), b.height() - strip - top));
    view()->addSubview(_viewApply);
    const double width = b.width() - 2 * kPanelMargin;
    _imgvApplyBg = new pf::View(QRectF(kPanelMargin, kPanelMargin, width, kBoxHeight), _viewApply);
    _imgvApplyBg->setBorder(0.5, UIColorHex::hexChangeFloat(QStringLiteral("dddddd")));
    // The input is 50 shorter than the box to leave a strip for the counter: it ends at 11 + 130 =
    // 141, the counter runs from 144 to 174, and the box ends at 187. layoutForKeyboard() keeps
    // the same 50 and 3.
    _txtvApply =
        new pf::TextView(QRectF(kPanelMargin + 4, kPanelMargin + 4, width - 8, kBoxHeight - 50), _viewApply);
    _txtvApply->setDelegate(this);
    _lblPlaceholder = new pf::Label(QRectF(kPanelMargin + 8, kPanelMargin + 8, width - 16, 20), _viewApply);
    // The counter under the box's right end: units left, then the clear button.
    _viewNum = new pf::View(QRectF(kPanelMargin + width - kCounterWidth, _txtvApply->frame().bottom() + 3,
                                   kCounterWidth, kCounterHeight),
                            _viewApply);
    _imgvNum = new pf::ImageView(QRectF(0, 0, kCounterWidth, kCounterHeight), _viewNum);
    _lblNum = new pf::Label(QRectF(0, 0, kCounterLabelWidth, kCounterHeight), _viewNum);
    _lblNum->setTextAlignment(pf::TextAlignment::Right);
    _btnNum = new pf::Button(
        QRectF(kCounterLabelWidth, 0, kCounterWidth - kCounterLabelWidth, kCounterHeight), _viewNum);
    _btnNum->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { didClearButtonTouched(); });
}

void GXCircleApplyJoinViewController::configure() {
    GXCircleCommonViewController::configure();
    configureComponent();
}

// Uses the panel, the input and the counter without null checks, so loadView() must have created
// them.
void GXCircleApplyJoinViewController::configureComponent() {
    if (GXController::isIOS7()) {
        auto* strip =
            new pf::View(QRectF(0, 0, CircleMetrics::kCommonBarWidth, ScreenMetrics::kStatusStripHeight));
        strip->setBackgroundColor(GXThemeManager::themeColor());
        view()->addSubview(strip);
        if (GXNavigationBar* bar = nvbNavigationBar()) {
            const QRectF f = bar->frame();
            bar->setFrame(
                QRectF(0, ScreenMetrics::kStatusStripHeight, CircleMetrics::kCommonBarWidth, f.height()));
        }
        // Only the top moves. loadView() already took the strip off the height, so the panel's
        // bottom lands on the view's bottom: with a view of 568, a bar of 44 and a strip of 20,
        // the panel is 504 high and runs from 64 to 568.
        const QRectF panel = _viewApply->frame();
        _viewApply->setFrame(QRectF(0, panel.y() + ScreenMetrics::kStatusStripHeight,
                                    CircleMetrics::kCommonBarWidth, panel.height()));
    }
    _viewApply->setBackgroundColor(Qt::white);
    if (GXNavigationBar* bar = nvbNavigationBar()) {
        bar->setTitle(QStringLiteral("申请留言"));
        // The bar's buttons hold the page weakly, so a tap that arrives after the page is gone
        // does nothing.
        QPointer<GXCircleApplyJoinViewController> self(this);
        bar->setLeftView(GXNavigationBar::backButtonTarget([self](pf::Control*) {
            if (self) self->didBackButtonTouched();
        }));
        _btnSend = new pf::Button(QRectF(0, 0, 44, 44));
        _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_normal")));
        _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_pressed")),
                                     pf::Control::Highlighted);
        _btnSend->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
            if (self) self->didSendButtonTouched();
        });
        bar->setRighView(_btnSend);
    }
    _txtvApply->setFont(pf::Font::systemFont(16));
    _txtvApply->setTextColor(Qt::black);
    _lblPlaceholder->setFont(_txtvApply->font());
    _lblPlaceholder->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _lblPlaceholder->setText(QStringLiteral("填写留言更容易通过申请哦！"));
    _imgvNum->setImage(pf::Image::named(QStringLiteral("circle_wordnumber_bg")));
    _btnNum->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnNum->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")), pf::Control::Highlighted);
    _btnNum->setImageEdgeInsets(pf::EdgeInsets(0, 20, 0, 0));
    _lblNum->setFont(pf::Font::systemFont(16));
    _lblNum->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _lblNum->setText(QStringLiteral("30"));
    // Called by hand so that the placeholder and the counter match the input from the start; it
    // also replaces the "30" set just above with the computed number.
    textViewDidChange(_txtvApply);
    // The message takes the keyboard at once.
    _txtvApply->becomeFirstResponder();
}

void GXCircleApplyJoinViewController::viewWillAppear(bool animated) {
    GXCircleCommonViewController::viewWillAppear(animated);
    // A non-zero id means the observer is already registered; a second appearance without a
    // disappearance between must not add another.
    if (_keyboardObserver) return;
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (event == pf::Keyboard::Event::WillShow) layoutForKeyboard(info.endFrame.height());
            if (event == pf::Keyboard::Event::WillHide) layoutForKeyboard(0);
        },
        this);
    // The keyboard came up before the page was on screen.
    if (pf::Keyboard::shared().isVisible()) layoutForKeyboard(pf::Keyboard::shared().frame().height());
}

void GXCircleApplyJoinViewController::viewWillDisappear(bool animated) {
    GXCircleCommonViewController::viewWillDisappear(animated);
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // Back to 0, so that the next viewWillAppear() registers again.
    _keyboardObserver = 0;
}

// With a keyboard the box ends 14 above it: for a panel of 500 and a keyboard of 216 the height is
// 500 - 216 - 7 - 14 = 263, so the box runs from 7 to 270 and the keyboard starts at 284. With
// height 0 it becomes 500 - 14 = 486, which fills the panel and not the 180 it was created with.
void GXCircleApplyJoinViewController::layoutForKeyboard(double keyboardHeight) {
    if (!_viewApply || !_imgvApplyBg) return;
    const double panel = _viewApply->frame().height();
    const QRectF box = _imgvApplyBg->frame();
    const double boxHeight =
        keyboardHeight > 0 ? panel - keyboardHeight - box.x() - kKeyboardGap : panel - kKeyboardGap;
    QPointer<GXCircleApplyJoinViewController> self(this);
    // The block holds the page weakly and checks it again, in case it runs when the page is gone.
    // The input is resized before the counter, because the counter is placed from the input's new
    // bottom.
    pf::View::animate(kKeyboardSlide, [self, boxHeight] {
        if (!self || !self->_imgvApplyBg) return;
        const QRectF bg = self->_imgvApplyBg->frame();
        self->_imgvApplyBg->setFrame(QRectF(bg.x(), bg.y(), bg.width(), boxHeight));
        const QRectF input = self->_txtvApply->frame();
        self->_txtvApply->setFrame(QRectF(input.x(), input.y(), input.width(), boxHeight - 50));
        const QRectF counter = self->_viewNum->frame();
        self->_viewNum->setFrame(
            QRectF(counter.x(), self->_txtvApply->frame().bottom() + 3, counter.width(), counter.height()));
    });
}

bool GXCircleApplyJoinViewController::isTextFieldEditing() const {
    return _txtvApply && _txtvApply->isEditing();
}

// Reads the page's own input and not the argument, so the configuring and clearing code can call
// it directly as well.
void GXCircleApplyJoinViewController::textViewDidChange(pf::TextView*) {
    if (!_txtvApply) return;
    const QString text = _txtvApply->text();
    _lblPlaceholder->setHidden(!text.isEmpty());
    _lblNum->setText(QString::number(Exchange::unitsLeft(text)));
}

void GXCircleApplyJoinViewController::didBackButtonTouched() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void GXCircleApplyJoinViewController::didSendButtonTouched() {
    if (!_txtvApply) return;
    if (_txtvApply->isEditing()) _txtvApply->resignFirstResponder();
    // Exactly 0 left still sends, and so does an empty message. By the header's count, 15 Chinese
    // characters use up all 30 units and go out, while 16 give -2 and get the tip, with the text
    // kept for shortening.
    if (Exchange::unitsLeft(_txtvApply->text()) >= 0) return sendRequestApply();
    GXTipView::showWithTitle(QStringLiteral("申请留言过长"));
}

void GXCircleApplyJoinViewController::didClearButtonTouched() {
    if (!_txtvApply || _txtvApply->text().isEmpty()) return;
    // One question at a time: the pointer is cleared by the answer, or by itself if the sheet is
    // deleted.
    if (_clearSheet) return;
    _clearSheet = new pf::ActionSheet(QStringLiteral("删除文本？"), this, QStringLiteral("取消"),
                                      QStringLiteral("删除"));
    _clearSheet->showInView(navigationController() ? navigationController()->view() : view());
}

void GXCircleApplyJoinViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    // An answer from a sheet other than the current one is ignored.
    if (sheet != _clearSheet) return;
    // Cleared before the index is looked at, so that after a cancel the question can be asked
    // again.
    _clearSheet = nullptr;
    if (index != 0 || !_txtvApply) return;
    _txtvApply->setText(QString());
    // The placeholder and the counter are refreshed here without counting on the text view to
    // report a change made by code.
    textViewDidChange(_txtvApply);
}

void GXCircleApplyJoinViewController::sendRequestApply() {
    // Further taps on send are dropped until the reply has come, so one application is not sent
    // twice in parallel.
    if (_running) return;
    _running = true;
    GXActivity::show(true);
    CircleTabService::joinOrQuit(
        this, _circleId, Exchange::kJoin, _txtvApply->text(),
        [this](CircleTabService::JoinReply reply, const ServiceFailure& failure) {
            // Reset first, on every outcome, so that a failed or refused application can be sent
            // again from the same page with its text intact.
            _running = false;
            if (failure) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                GXActivity::hide(true);
                return;
            }
            GXTipView::showWithTitle(Exchange::applyReplyText(reply.accepted, reply.msg, reply.data));
            GXActivity::hide(true);
            if (!reply.accepted) return;
            // The opener may have set no block, so it is tested before the call. It runs at once,
            // while the page stays up for the delay so the tip can be read.
            if (_successBlock) _successBlock();
            // The lambda uses the page bare, so the page is also handed over as the timer's owner.
            pf::Clock::shared().schedule(
                kPopDelayMs, [this] { didBackButtonTouched(); }, this);
        });
}

#include "moc_GXCircleApplyJoinViewController.cpp"
