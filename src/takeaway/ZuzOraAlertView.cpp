#include "takeaway/ZuzOraAlertView.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "takeaway/TakeawayMetrics.h"

#include <QPointer>

using namespace TakeawayMetrics;

namespace {

pf::Image sheetPicture(const char* name) {
    return UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(name))
        .stretchable(kStretchCap, kStretchCap);
}

QColor sheetColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

}  // namespace

ZuzOraAlertView::ZuzOraAlertView(const QString& title, const QStringList& options, QWidget* parent)
    : pf::View(QRectF(), parent) {
    const double height = pf::Screen::mainScreen().applicationFrame().height() + pf::Window::kStatusBarHeight;
    setFrame(QRectF(0, 0, kScreenWidth, height));
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, kSheetAlpha));
    QPointer<ZuzOraAlertView> self(this);
    addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->closeButtonClick();
    }));

    const int n = int(options.size());
    const double panelHeight = n * kSheetOptionPitch + kSheetPanelExtra;
    _bgView = new pf::ImageView(
        QRectF(kSheetPanelX, (height - panelHeight) / 2 - kSheetPanelLift, kSheetPanelWidth, panelHeight));
    _bgView->setImage(sheetPicture(kPicSheetPanel));
    _bgView->setUserInteractionEnabled(true);
    addSubview(_bgView);

    _titleLabel = new pf::Label(QRectF(kSheetTitleX, kSheetTitleY, kSheetTitleWidth, kSheetTitleHeight));
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setFont(pf::Font::systemFont(kSheetTitleFontSize));
    _titleLabel->setTextColor(sheetColor(kSheetTitleColor));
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

    _bgViewWhite = new pf::ImageView(
        QRectF(kSheetWhiteX, kSheetWhiteY, kSheetWhiteWidth, n * kSheetOptionPitch + kSheetWhiteExtra));
    _bgViewWhite->setImage(sheetPicture(kPicSheetWhite));
    _bgView->addSubview(_bgViewWhite);

    for (int i = 0; i < n; ++i) {
        auto* button = new pf::Button(QRectF(kSheetOptionX, kSheetOptionY + i * kSheetOptionPitch,
                                             kSheetOptionWidth, kSheetOptionHeight));
        button->setBackgroundImage(sheetPicture(kPicSheetOption));
        button->setBackgroundImage(sheetPicture(kPicSheetOptionPressed), pf::Control::Highlighted);
        button->setBackgroundImage(sheetPicture(kPicSheetOptionPressed), pf::Control::Selected);
        button->setTitle(options[i]);
        button->setTitleColor(sheetColor(kSheetOptionColor));
        button->setTitleColor(Qt::white, pf::Control::Highlighted);
        button->setTitleColor(Qt::white, pf::Control::Selected);
        button->addAction(pf::Control::TouchUpInside, [self](pf::Control* sender) {
            if (self) self->buttonClick(static_cast<pf::Button*>(sender));
        });
        _bgView->addSubview(button);
        _buttonArray.append(button);
    }
}

ZuzOraAlertView::~ZuzOraAlertView() { _delegate = nullptr; }

void ZuzOraAlertView::setSelectedIndex(int index) {
    _selectedIndex = index;
    for (pf::Button* button : _buttonArray) button->setSelected(false);
    if (index >= 0 && index < _buttonArray.size()) _buttonArray[index]->setSelected(true);
}

void ZuzOraAlertView::setButtonFont(const QFont& font) {
    _buttonFont = font;
    for (pf::Button* button : _buttonArray) button->titleLabel()->setFont(font);
}

void ZuzOraAlertView::buttonClick(pf::Button* button) {
    const int index = int(_buttonArray.indexOf(button));
    setSelectedIndex(index);
    if (_delegate) _delegate->didClickAlertButton(index);
    closeButtonClick();
}

void ZuzOraAlertView::closeButtonClick() {
    pf::View* holder = superview();
    if (!holder) return;
    pf::Animation::transition(holder, pf::Animation::Transition::Fade, 0.25, [] {});
    removeFromSuperview();
    deleteLater();
}

#include "moc_ZuzOraAlertView.cpp"
