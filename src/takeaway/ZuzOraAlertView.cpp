/*
 * Offers a list of options on a modal sheet and reports the index of the one pressed. The
 * constructor sizes the shared TakeawaySheet frame to the number of options and adds one button
 * for each, in order, so a button's place in _buttonArray is the index the delegate hears. A press
 * marks the button, tells the delegate and then dismisses the sheet; the cross and the cover
 * dismiss it without a report.
 */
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
#include "takeaway/TakeawaySheet.h"

#include <QPointer>

using namespace TakeawayMetrics;

namespace {

QColor sheetColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

}  // namespace

ZuzOraAlertView::ZuzOraAlertView(const QString& title, const QStringList& options, QWidget* parent)
    : pf::View(QRectF(), parent) {
    // Handlers check this guarded pointer, as a tap may arrive once the sheet is destroyed.
    QPointer<ZuzOraAlertView> self(this);
    const int n = int(options.size());
    const TakeawaySheet::Frame frame =
        TakeawaySheet::build(this, n * kSheetOptionPitch + kSheetPanelExtra, kSheetPanelLift, title, [self] {
            if (self) self->closeButtonClick();
        });
    _bgView = frame.panel;
    _titleLabel = frame.title;
    _closeButton = frame.close;

    _bgViewWhite = new pf::ImageView(
        QRectF(kSheetWhiteX, kSheetWhiteY, kSheetWhiteWidth, n * kSheetOptionPitch + kSheetWhiteExtra));
    _bgViewWhite->setImage(TakeawaySheet::picture(kPicSheetWhite));
    // Added before the buttons, which are its siblings in the panel and have to lie on top of it.
    _bgView->addSubview(_bgViewWhite);

    for (int i = 0; i < n; ++i) {
        auto* button = new pf::Button(QRectF(kSheetOptionX, kSheetOptionY + i * kSheetOptionPitch,
                                             kSheetOptionWidth, kSheetOptionHeight));
        button->setBackgroundImage(TakeawaySheet::picture(kPicSheetOption));
        button->setBackgroundImage(TakeawaySheet::picture(kPicSheetOptionPressed), pf::Control::Highlighted);
        // A chosen option looks like a pressed one, so the mark stays visible while the sheet
        // fades.
        button->setBackgroundImage(TakeawaySheet::picture(kPicSheetOptionPressed), pf::Control::Selected);
        button->setTitle(options[i]);
        button->setTitleColor(sheetColor(kSheetOptionColor));
        button->setTitleColor(Qt::white, pf::Control::Highlighted);
        button->setTitleColor(Qt::white, pf::Control::Selected);
        // One handler serves all the buttons; the sender tells which option it was.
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
    // All buttons are cleared first, so at most one is ever selected. The index is stored even
    // when it matches no button, such as -1 for no choice.
    for (pf::Button* button : _buttonArray) button->setSelected(false);
    if (index >= 0 && index < _buttonArray.size()) _buttonArray[index]->setSelected(true);
}

void ZuzOraAlertView::setButtonFont(const QFont& font) {
    _buttonFont = font;
    for (pf::Button* button : _buttonArray) button->titleLabel()->setFont(font);
}

void ZuzOraAlertView::buttonClick(pf::Button* button) {
    // The position in the array is the option's index; a button that is not one of the sheet's
    // gives -1.
    const int index = int(_buttonArray.indexOf(button));
    setSelectedIndex(index);
    // The delegate hears the choice while the sheet is still in its view; the fade comes after.
    if (_delegate) _delegate->didClickAlertButton(index);
    closeButtonClick();
}

void ZuzOraAlertView::closeButtonClick() { TakeawaySheet::dismiss(this); }

#include "moc_ZuzOraAlertView.cpp"
