/*
 * Runs a modal popup that edits one remark and saves it to the server. show() puts it on a window,
 * which triggers the layout, the fade-in and then the focus on the field; editing moves the box
 * clear of the keyboard. done() checks the text and sends it, and only a successful save or an
 * empty, unchanged remark closes the popup from there. hide() fades the view out and deletes it,
 * so an opener must not count on the object after closing.
 */
#include "userrows/GXRemarkView.h"

#include "kit/GXActivity.h"
#include "kit/GXAlertBackgroundView.h"
#include "kit/GXProgressIndicator.h"
#include "kit/GXTipView.h"
#include "kit/KitWindows.h"
#include "kit/ViewFading.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NSStringExtend.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "services/ServiceFailure.h"
#include "userrows/UserProfileService.h"

namespace {

constexpr double kRemarkBoxWidth = 250;
constexpr double kRemarkBoxHeight = 181;
constexpr double kRemarkFadeInDuration = 0.25;
constexpr double kRemarkFadeOutDuration = 0.3;
constexpr double kRemarkMoveDuration = 0.3;
constexpr double kRemarkHiddenAlpha = 0.1;
// How far the box's bottom stays above a keyboard drawn on the screen while the field edits.
constexpr double kRemarkKeyboardGap = 36;
constexpr double kRemarkFieldLeftInset = 15;
constexpr double kRemarkFieldRightInset = 10;

// The insets keep the picture's edges unstretched when it is widened to the button's frame. The
// button comes back without a parent; the caller has to add it to a view.
pf::Button* boxButton(const QString& title, const char* normal, const char* pressed) {
    auto* button = new pf::Button();
    button->setTitle(title);
    button->titleLabel()->setFont(pf::Font::systemFont(16));
    button->setBackgroundImage(pf::Image::named(QString::fromLatin1(normal)).resizable({11, 10, 11, 10}));
    button->setBackgroundImage(pf::Image::named(QString::fromLatin1(pressed)).resizable({11, 10, 11, 10}),
                               pf::Control::Highlighted);
    return button;
}

}  // namespace

GXRemarkView::GXRemarkView() : pf::View(QRectF()) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.6));
    _container = new pf::View(QRectF(0, 0, kRemarkBoxWidth, kRemarkBoxHeight));
    _container->setBackgroundColor(Qt::transparent);
    _bgView = new GXAlertBackgroundView(QRectF(0, 0, kRemarkBoxWidth, kRemarkBoxHeight));
    _container->addSubview(_bgView);
    _labTitle = new pf::Label();
    _labTitle->setText(QStringLiteral("备注姓名"));
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setFont(pf::Font::systemFont(16));
    _labTitle->setTextColor(Qt::black);
    _labTitle->setBackgroundColor(Qt::transparent);
    _container->addSubview(_labTitle);
    // The field's picture lies under it; the field keeps its text inside the picture's insets.
    _ivField = new pf::ImageView();
    _ivField->setImage(
        pf::Image::named(QStringLiteral("com_messagebox_inputbox")).resizable({14, 17, 14, 17}));
    _container->addSubview(_ivField);
    _tfRemark = new pf::TextField();
    _tfRemark->setPlaceholder(QStringLiteral("请输入备注"));
    _tfRemark->setAutocapitalization(false);
    _tfRemark->setAutocorrection(false);
    _tfRemark->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
    _tfRemark->setDelegate(this);
    _container->addSubview(_tfRemark);
    _btnClear = new pf::Button();
    _btnClear->setBackgroundColor(Qt::transparent);
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnClear->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")), pf::Control::Highlighted);
    _btnClear->setImageEdgeInsets({7, 7, 7, 7});
    _btnClear->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clearText(); });
    _container->addSubview(_btnClear);
    _labDesc = new pf::Label();
    _labDesc->setText(QStringLiteral("备注最多10个字符"));
    _labDesc->setFont(pf::Font::systemFont(14));
    _labDesc->setTextColor(Qt::black);
    _labDesc->setBackgroundColor(Qt::transparent);
    _container->addSubview(_labDesc);
    _btnClose = boxButton(QStringLiteral("取消"), "com_bt_a2_normal", "com_bt_a2_pressed");
    _btnClose->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { cancel(); });
    _container->addSubview(_btnClose);
    _btnDone = boxButton(QStringLiteral("确定"), "com_bt_a1_normal", "com_bt_a1_pressed");
    _btnDone->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { done(); });
    _container->addSubview(_btnDone);
    addSubview(_container);
}

// Ends a save still under way, whose reply would otherwise reach a destroyed view, and takes down
// the indicator that the reply would have hidden.
GXRemarkView::~GXRemarkView() {
    _request.cancel();
    if (_progressShown) GXActivity::hide(true);
}

void GXRemarkView::setLastRemark(const QString& remark) {
    _lastRemark = remark;
    _tfRemark->setText(remark);
}

void GXRemarkView::show() {
    pf::Window* window = KitWindows::firstWindow();
    // With no window to appear on, the popup disposes of itself, just as it does after hide(), so
    // the caller never has to delete it.
    if (!window) {
        deleteLater();
        return;
    }
    GXProgressIndicator* indicator = GXActivity::sharedActivity();
    // The indicator can serve as the reference only while it sits in the same window; otherwise
    // the popup simply goes on top.
    if (indicator && indicator->superview() == window)
        window->insertSubviewBelow(this, indicator);
    else
        window->addSubview(this);
}

// Entering a superview starts the fade-in; leaving one, or moving while the popup closes, does
// nothing. The layout comes first because it takes the frame from the new superview.
void GXRemarkView::didMoveToSuperview() {
    if (!superview() || _hiding) return;
    layoutSubviews();
    setAlpha(kRemarkHiddenAlpha);
    // The animation can outlast the view, so its blocks hold a guarded pointer. The field gets the
    // focus only once the fade has ended, and not if hiding began in the meantime.
    QPointer<GXRemarkView> self(this);
    pf::View::animate(
        kRemarkFadeInDuration,
        [self] {
            if (self) self->setAlpha(1.0);
        },
        [self](bool) {
            if (self && !self->_hiding) self->_tfRemark->becomeFirstResponder();
        });
}

void GXRemarkView::layoutSubviews() {
    if (superview()) setFrame(superview()->bounds());
    const QSizeF size = frame().size();
    // While the field edits, moveContainer has charge of the box's position; centring it here
    // would drop it back behind the keyboard.
    if (!_tfRemark->isEditing()) {
        _container->setFrame(QRectF((size.width() - kRemarkBoxWidth) / 2,
                                    (size.height() - kRemarkBoxHeight) / 2, kRemarkBoxWidth,
                                    kRemarkBoxHeight));
    }
    const double h = kRemarkBoxHeight;
    _bgView->setFrame(QRectF(0, 0, kRemarkBoxWidth, h));
    _labTitle->setFrame(QRectF(0, 0, kRemarkBoxWidth, 39));
    _ivField->setFrame(QRectF(10, 53, 230, 29));
    // The text area lies inside the 230-wide picture: it starts at 10 + 15 = 25 and is 230 - 15 -
    // 10 = 205 wide.
    _tfRemark->setFrame(
        QRectF(10 + kRemarkFieldLeftInset, 53, 230 - kRemarkFieldLeftInset - kRemarkFieldRightInset, 29));
    _btnClear->setFrame(QRectF(210, 53, 30, 30));
    _labDesc->setFrame(QRectF(25, 82, 200, 46));
    _btnDone->setFrame(QRectF(32, h - 43, 92, 33));
    _btnClose->setFrame(QRectF(132, h - 43, 92, 33));
}

// Moves the box by its centre. In a view 568 high with a keyboard of 216, the centre goes to 568 -
// 216 - 36 - 90.5 = 225.5, which puts the bottom edge at 316, 36 above the keyboard. Without a
// keyboard height, or after editing, the centre is 284.
void GXRemarkView::moveContainer(bool overKeyboard) {
    const QSizeF size = frame().size();
    // Over a keyboard drawn on the screen; the desktop's covers nothing and the box stays put.
    const double keyboard = pf::Keyboard::shared().height();
    const QPointF centre =
        overKeyboard && keyboard > 0
            ? QPointF(size.width() / 2, size.height() - keyboard - kRemarkKeyboardGap - kRemarkBoxHeight / 2)
            : QPointF(size.width() / 2, size.height() / 2);
    QPointer<pf::View> box(_container);
    pf::View::animate(kRemarkMoveDuration, [box, centre] {
        if (box) box->setCenter(centre);
    });
}

void GXRemarkView::textFieldDidBeginEditing(pf::TextField*) { moveContainer(true); }

void GXRemarkView::textFieldDidEndEditing(pf::TextField*) { moveContainer(false); }

bool GXRemarkView::textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                                   const QString& replacement) {
    // Deleting is always allowed.
    if (replacement.isEmpty()) return true;
    // The limit applies to the text as it would be after the edit, so replacing a selection counts
    // correctly: with 14 characters, putting 3 in place of 2 gives 15 and passes, while 4 gives 16
    // and is refused.
    QString after = textField->text();
    after.replace(range.location, range.length, replacement);
    return after.size() <= kMaxRemarkCharacters;
}

bool GXRemarkView::textFieldShouldReturn(pf::TextField* textField) {
    textField->resignFirstResponder();
    return true;
}

void GXRemarkView::clearText() { _tfRemark->setText(QString()); }

void GXRemarkView::hide() {
    // The flag is never cleared, so a second call cannot start another fade and deletion. It also
    // keeps didMoveToSuperview from giving the field the focus during the fade.
    if (_hiding) return;
    _hiding = true;
    ViewFading::fadeOutAndDelete(this, kRemarkFadeOutDuration, kRemarkHiddenAlpha);
}

void GXRemarkView::cancel() {
    _tfRemark->resignFirstResponder();
    hide();
}

// Saves the field's text. Empty text over an existing remark is sent as it is, which clears the
// remark; empty text with no earlier remark makes no request and reports false.
void GXRemarkView::done() {
    _tfRemark->resignFirstResponder();
    const QString text = _tfRemark->text();
    if (_lastRemark.isEmpty() && text.isEmpty()) {
        if (_completion) _completion(false, std::nullopt);
        hide();
        return;
    }
    // The length check is for non-empty text only, since clearing would always fail the minimum.
    // It uses countWithTheString, a different measure from the character count that limits typing.
    // A refused text leaves the popup open for correction.
    if (!text.isEmpty()) {
        const qint32 units = NSStringExtend::countWithTheString(text);
        if (units < kMinRemarkUnits || units > kMaxRemarkUnits) {
            GXTipView::showWithTitle(QStringLiteral("备注长度须为4-10"));
            return;
        }
    }
    // A second "确定" replaces the running save: only the newest reply counts.
    _request.cancel();
    // One indicator serves successive saves: a replaced save leaves it up and the new one takes it
    // over, so show and hide stay paired.
    if (!_progressShown) {
        _progressShown = true;
        GXActivity::show(true);
    }
    _request = UserProfileService::modifyAlias(
        this, _userCode, text, [this, text](bool, const ServiceFailure& failure) {
            _request.reset();
            if (_progressShown) {
                _progressShown = false;
                GXActivity::hide(true);
            }
            using Layer = ServiceFailure::Layer;
            // Failures of the connection or of the reply itself get the general network message;
            // other failures show the refusal text. Either way the popup stays open with the text
            // kept, so the user can try again.
            if (failure.isTransport() || failure.layer() == Layer::Reply) {
                GXTipView::tipNetworkFail();
                return;
            }
            if (failure) {
                GXTipView::showWithTitle(UserProfileService::refusalText(failure));
                return;
            }
            // The completion gets the text that was sent, not what the field holds by now.
            if (_completion) _completion(true, text);
            hide();
        });
}

#include "moc_GXRemarkView.cpp"
