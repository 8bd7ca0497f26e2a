/*
 * Asks for a free text on a modal sheet and hands it to a delegate. The constructor has
 * TakeawaySheet build the dimmed frame, then lays a white area with the placeholder, the text view
 * and the confirm button in its panel. Confirming reports the text and then closes; the cross and
 * the cover close without reporting. Closing drops the delegate, so a sheet reports at most once
 * per showing.
 */
#include "takeaway/ZuzOraAlertInputView.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/TakeawaySheet.h"

#include <QPointer>

using namespace TakeawayMetrics;

namespace {

constexpr double kInputPanelHeight = 210;
constexpr double kInputPanelLift = 60;
constexpr QRectF kInputWhite{6.5, 35, 237, 168};
// This frame and the two below are measured inside the white area, which is their parent, not
// inside the panel.
constexpr QRectF kInputPlaceholder{11, 17, 200, 15};
constexpr QRectF kInputText{6, 9, 224, 80};
constexpr QRectF kInputOK{72, 149, 101, 36};
constexpr double kInputFont = 14;
constexpr char kInputTextColor[] = "4f4f4f";
constexpr char kPicOK[] = "com_bt_addbuy_normal.png";
constexpr char kPicOKPressed[] = "com_bt_addbuy_pressed.png";

}  // namespace

ZuzOraAlertInputView::ZuzOraAlertInputView(const QString& title, QWidget* parent)
    : pf::View(QRectF(), parent) {
    // The handlers hold a guarded pointer, so a tap delivered after the sheet is gone finds null
    // and does nothing.
    QPointer<ZuzOraAlertInputView> self(this);
    const TakeawaySheet::Frame frame =
        TakeawaySheet::build(this, kInputPanelHeight, kInputPanelLift, title, [self] {
            if (self) self->closeButtonClick();
        });
    _bgView = frame.panel;
    _titleLabel = frame.title;
    _closeButton = frame.close;

    auto* white = new pf::ImageView(kInputWhite);
    white->setImage(TakeawaySheet::picture(kPicSheetWhite));
    // The text view and the confirm button are children of this image view and need it to take
    // touches.
    white->setUserInteractionEnabled(true);
    _bgView->addSubview(white);

    _placeholderLabel = new pf::Label(kInputPlaceholder);
    _placeholderLabel->setBackgroundColor(Qt::transparent);
    _placeholderLabel->setFont(pf::Font::systemFont(kInputFont));
    _placeholderLabel->setTextColor(Qt::gray);
    _placeholderLabel->setText(QStringLiteral("请输入退单原因"));
    white->addSubview(_placeholderLabel);

    _textView = new pf::TextView(kInputText);
    _textView->setBackgroundColor(Qt::transparent);
    _textView->setFont(pf::Font::systemFont(kInputFont));
    _textView->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kInputTextColor)));
    connect(_textView, &pf::TextView::textDidChange, this, [this] { textChanged(); });
    white->addSubview(_textView);

    _okButton = new pf::Button(kInputOK);
    _okButton->setBackgroundImage(TakeawaySheet::picture(kPicOK));
    _okButton->setBackgroundImage(TakeawaySheet::picture(kPicOKPressed), pf::Control::Highlighted);
    _okButton->setTitle(QStringLiteral("确认"));
    _okButton->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->okButtonClick();
    });
    white->addSubview(_okButton);
}

ZuzOraAlertInputView::~ZuzOraAlertInputView() { _delegate = nullptr; }

QString ZuzOraAlertInputView::title() const { return _titleLabel->text(); }

void ZuzOraAlertInputView::setTitle(const QString& title) { _titleLabel->setText(title); }

void ZuzOraAlertInputView::didMoveToSuperview() {
    // This also runs when the sheet is taken out of its view; without a superview the keyboard
    // must not be asked for again.
    if (superview()) _textView->becomeFirstResponder();
}

// The placeholder is a separate label under the text view, so it has to be hidden at the first
// character and shown again once the text is empty.
void ZuzOraAlertInputView::textChanged() { _placeholderLabel->setHidden(!_textView->text().isEmpty()); }

void ZuzOraAlertInputView::okButtonClick() {
    // The delegate is told first, because closing clears it. An empty text is reported too, so the
    // receiver has to check for it.
    if (_delegate) _delegate->didClickOK(_textView->text());
    closeButtonClick();
}

void ZuzOraAlertInputView::closeButtonClick() {
    // A second close, such as a tap during the fade, ends here.
    if (!superview()) return;
    // Cleared before the sheet goes, since it is deleted only later and the delegate may be gone
    // by then.
    _delegate = nullptr;
    TakeawaySheet::dismiss(this);
}

#include "moc_ZuzOraAlertInputView.cpp"
