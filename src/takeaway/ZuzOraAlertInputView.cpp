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

#include <QPointer>

using namespace TakeawayMetrics;

namespace {

constexpr double kInputPanelHeight = 210;
constexpr double kInputPanelLift = 60;
constexpr QRectF kInputWhite{6.5, 35, 237, 168};
constexpr QRectF kInputPlaceholder{11, 17, 200, 15};
constexpr QRectF kInputText{6, 9, 224, 80};
constexpr QRectF kInputOK{72, 149, 101, 36};
constexpr double kInputFont = 14;
constexpr char kInputTextColor[] = "4f4f4f";
constexpr char kPicOK[] = "com_bt_addbuy_normal.png";
constexpr char kPicOKPressed[] = "com_bt_addbuy_pressed.png";

pf::Image inputSheetPicture(const char* name) {
    return UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(name))
        .stretchable(kStretchCap, kStretchCap);
}

}  // namespace

ZuzOraAlertInputView::ZuzOraAlertInputView(const QString& title, QWidget* parent)
    : pf::View(QRectF(), parent) {
    const double height = pf::Screen::mainScreen().applicationFrame().height() + pf::Window::kStatusBarHeight;
    setFrame(QRectF(0, 0, kScreenWidth, height));
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, kSheetAlpha));
    QPointer<ZuzOraAlertInputView> self(this);
    addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->closeButtonClick();
    }));

    _bgView = new pf::ImageView(QRectF(kSheetPanelX, (height - kInputPanelHeight) / 2 - kInputPanelLift,
                                       kSheetPanelWidth, kInputPanelHeight));
    _bgView->setImage(inputSheetPicture(kPicSheetPanel));
    _bgView->setUserInteractionEnabled(true);
    addSubview(_bgView);

    _titleLabel = new pf::Label(QRectF(kSheetTitleX, kSheetTitleY, kSheetTitleWidth, kSheetTitleHeight));
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setFont(pf::Font::systemFont(kSheetTitleFontSize));
    _titleLabel->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kSheetTitleColor)));
    _titleLabel->setText(title);
    _bgView->addSubview(_titleLabel);

    _closeButton = new pf::Button(QRectF(kSheetCloseX, kSheetCloseY, kSheetCloseSize, kSheetCloseSize));
    _closeButton->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicSheetClose)));
    _closeButton->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicSheetClosePressed)),
                           pf::Control::Highlighted);
    _closeButton->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->closeButtonClick();
    });
    _bgView->addSubview(_closeButton);

    auto* white = new pf::ImageView(kInputWhite);
    white->setImage(inputSheetPicture(kPicSheetWhite));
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
    _okButton->setBackgroundImage(inputSheetPicture(kPicOK));
    _okButton->setBackgroundImage(inputSheetPicture(kPicOKPressed), pf::Control::Highlighted);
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
    if (superview()) _textView->becomeFirstResponder();
}

void ZuzOraAlertInputView::textChanged() { _placeholderLabel->setHidden(!_textView->text().isEmpty()); }

void ZuzOraAlertInputView::okButtonClick() {
    if (_delegate) _delegate->didClickOK(_textView->text());
    closeButtonClick();
}

void ZuzOraAlertInputView::closeButtonClick() {
    pf::View* holder = superview();
    if (!holder) return;
    _delegate = nullptr;
    pf::Animation::transition(holder, pf::Animation::Transition::Fade, 0.25, [] {});
    removeFromSuperview();
    deleteLater();
}

#include "moc_ZuzOraAlertInputView.cpp"
