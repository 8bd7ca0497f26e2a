/*
 * Edits a short signature with a live count of the units left. loadView builds the text view, the
 * hint and the clear button that doubles as counter; viewDidLoad fills in the initial text, and
 * textChanged keeps counter and hint in step with it. Between appearing and disappearing the page
 * follows the keyboard and resizes the text above it. done checks the length, hands the trimmed
 * text to the finish block and pops the page.
 */
#include "usercenter/GXSignatureController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/NSStringExtend.h"
#include "platform/NavigationController.h"
#include "platform/TextView.h"

namespace {

constexpr double kSignatureTextHeight = 190;
// Kept free below the text once the keyboard has moved it; it equals the clear button's height of
// 20, so the button fits exactly.
constexpr double kSignatureBottomBand = 20;
constexpr double kSignatureMoveDuration = 0.3;
constexpr QSizeF kSignatureClearSize(50, 20);
// In the clear button: the counter from 3 points in, the glyph from 30, at least 2 points between.
constexpr double kSignatureCounterLeft = 3;
constexpr double kSignatureGlyphLeft = 30;
constexpr double kSignatureCounterGap = 2;

}  // namespace

GXSignatureController::GXSignatureController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("编辑签名"));
}

GXSignatureController::~GXSignatureController() {
    // Covers a page destroyed while still on screen; after viewWillDisappear the id is 0 and there
    // is nothing to remove.
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
}

// Zero without a navigation bar, so the content then starts at the top of the view.
double GXSignatureController::navBottom() { return navbar() ? navbar()->frame().bottom() : 0; }

void GXSignatureController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(Qt::white);
    const double width = view()->bounds().width();
    const double top = navBottom();
    _tvSignature = new pf::TextView(QRectF(0, top, width, kSignatureTextHeight));
    _tvSignature->setFont(pf::Font::systemFont(14));
    _tvSignature->setTextColor(Qt::black);
    connect(_tvSignature, &pf::TextView::textDidChange, this, &GXSignatureController::textChanged);
    view()->addSubview(_tvSignature);
    _labTip = new pf::Label(QRectF(10, top + 6, width - 20, 21));
    _labTip->setBackgroundColor(Qt::transparent);
    _labTip->setFont(pf::Font::systemFont(16));
    _labTip->setTextColor(QColor(0xb4, 0xb4, 0xb4));
    _labTip->setText(QStringLiteral("编辑个人签名"));
    // The hint lies over the text view, so it must let touches through or a tap on it would not
    // reach the text.
    _labTip->setUserInteractionEnabled(false);
    view()->addSubview(_labTip);
    // Starts inside the text view: 15 points from the right edge and, being 20 high, 12 above the
    // text's bottom. At a width of 320 it spans 255 to 305.
    _btnClear =
        new pf::Button(QRectF(QPointF(width - 65, _tvSignature->frame().bottom() - 32), kSignatureClearSize));
    _btnClear->titleLabel()->setFont(pf::Font::systemFont(12));
    // The counter on the left, the clear glyph in the right part: apart, whatever the count. Both
    // are placed from the left edge, the counter after the glyph's width taken back.
    _btnClear->setContentHorizontalAlignment(pf::Button::ContentHorizontalAlignment::Left);
    _btnClear->setImageEdgeInsets({0, kSignatureGlyphLeft, 0, 0});
    _btnClear->setTitleColor(QColor(0x32, 0x4f, 0x85));
    _btnClear->setTitleColor(Qt::white, pf::Control::Highlighted);
    _btnClear->setBackgroundImage(pf::Image::named(QStringLiteral("circle_wordnumber_bg")));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")), pf::Control::Highlighted);
    _btnClear->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clearButtonClicked(); });
    // Laid out now so that the image view has its real width when it is measured on the next line.
    _btnClear->layoutSubviews();
    const double glyph = _btnClear->imageView()->frame().width();
    // The title normally starts after the glyph, so the glyph's width is taken off the left inset.
    // With a glyph 16 wide the inset is 3 - 16 = -13 and the title starts at 16 - 13 = 3. The
    // right inset is 50 - 30 + 2 = 22, so the title ends at 28, two points before the glyph at 30.
    _btnClear->setTitleEdgeInsets({2, kSignatureCounterLeft - glyph, 0,
                                   kSignatureClearSize.width() - kSignatureGlyphLeft + kSignatureCounterGap});
    view()->addSubview(_btnClear);
}

void GXSignatureController::viewDidLoad() {
    GXController::viewDidLoad();
    configNavBar();
    _tvSignature->setText(_initSignature);
    // Called directly, so counter and hint are right from the start even if setting the text
    // raises no change signal. The initial signature is read only here; setting it later does not
    // alter the shown text.
    textChanged();
}

void GXSignatureController::configNavBar() {
    setTitle(QStringLiteral("编辑资料"));
    if (!navbar()) return;
    navbar()->setTitle(QStringLiteral("编辑资料"));
    auto* finish = new pf::Button(QRectF(0, 0, 44, 44));
    finish->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_normal")));
    finish->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_ttb_finish_pressed")),
                               pf::Control::Highlighted);
    finish->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { done(); });
    navbar()->setRighView(finish);
}

void GXSignatureController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // The id doubles as a flag, so a repeated appearance does not register a second observer.
    if (!_keyboardObserver) {
        _keyboardObserver = pf::Keyboard::shared().addObserver(
            [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) { keyboardMoved(event, info); },
            this);
    }
    // The text takes the keyboard as the page comes on, once the page hears of it and has its size.
    _tvSignature->becomeFirstResponder();
}

void GXSignatureController::viewWillDisappear(bool animated) {
    // The observer goes before the text gives up the keyboard, so the page does not animate its
    // layout while leaving. Resetting the id lets the next appearance register again.
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    _keyboardObserver = 0;
    if (_tvSignature) _tvSignature->resignFirstResponder();
    GXController::viewWillDisappear(animated);
}

void GXSignatureController::keyboardMoved(pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
    if (!_tvSignature) return;
    double keyboard = 0;
    if (event == pf::Keyboard::Event::WillShow) {
        // A keyboard raised for some other view must not resize this text. Hiding needs no such
        // check, since it only gives the space back.
        if (pf::Keyboard::shared().firstResponder() != _tvSignature) return;
        keyboard = info.endFrame.height();
    } else if (event != pf::Keyboard::Event::WillHide) {
        return;
    }
    // What is left between the bar and the keyboard, less the button's band. With a view 568 high,
    // a bar ending at 64 and a keyboard of 216 this gives 268: text from 64 to 332, button from
    // 332 to 352, just where the keyboard begins. After hiding it is 484, not the 190 from
    // loadView.
    const double height = view()->bounds().height() - keyboard - navBottom() - kSignatureBottomBand;
    QPointer<GXSignatureController> self(this);
    pf::View::animate(kSignatureMoveDuration, [self, height] {
        if (!self || !self->_tvSignature) return;
        QRectF frame = self->_tvSignature->frame();
        frame.setHeight(height);
        self->_tvSignature->setFrame(frame);
        self->placeClearButton();
    });
}

// From the first keyboard move on the button sits directly below the text and no longer inside it.
// Only its top changes.
void GXSignatureController::placeClearButton() {
    QRectF frame = _btnClear->frame();
    frame.moveTop(_tvSignature->frame().bottom());
    _btnClear->setFrame(frame);
}

void GXSignatureController::textChanged() {
    if (!_tvSignature) return;
    const qint32 units = NSStringExtend::countWithTheString(_tvSignature->text());
    // Typing is not stopped at the limit, so the number can go negative: 150 units show as -10.
    _btnClear->setTitle(QString::number(kMaxSignatureUnits - units));
    _labTip->setHidden(units > 0);
}

void GXSignatureController::clearButtonClicked() {
    _tvSignature->setText(QString());
    // The counter returns to 140 and the hint comes back without waiting for the change signal.
    textChanged();
}

// A text that is too long leaves the page open for shortening, with the keyboard already down.
// Since spaces at the ends count too, 138 units with four spaces around them are refused as 142,
// though the trimmed text would fit.
void GXSignatureController::done() {
    _tvSignature->resignFirstResponder();
    const QString text = _tvSignature->text();
    // The untrimmed text counts.
    if (NSStringExtend::countWithTheString(text) > kMaxSignatureUnits) {
        GXTipView::showWithTitle(QStringLiteral("个人介绍长度不能超过%1").arg(kMaxSignatureUnits));
        return;
    }
    // The block runs before the pop, so the opener has the new text by the time it shows again.
    if (_finishblock) _finishblock(text.trimmed());
    if (navigationController()) navigationController()->popViewController(true);
}

#include "moc_GXSignatureController.cpp"
