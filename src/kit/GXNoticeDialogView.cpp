/*
 * Builds a dimmed cover with a card on it and carries the dialog in and out with fades. show()
 * gives the dialog a superview; didMoveToSuperview() then lays it out and starts the fade in, and
 * hide() ends its life. The constructor gives the card and the content label no superview, so a
 * derived dialog must add them for them to appear.
 */
#include "kit/GXNoticeDialogView.h"

#include "kit/GXAlertBackgroundView.h"
#include "kit/GXAlertView.h"
#include "kit/KitWindows.h"
#include "kit/NoticeMetrics.h"
#include "kit/ViewFading.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"

using namespace notices;

GXNoticeDialogView::GXNoticeDialogView(double dimAlpha)
    : pf::View(QRectF(0, 0, kDialogDefaultWidth, kDialogDefaultHeight)) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, dimAlpha));
    _container = new pf::View();
    _bgview = new GXAlertBackgroundView();
    _labTitle = new pf::Label();
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setFont(pf::Font::systemFont(kTitleFontSize));
    _labTitle->setTextColor(Qt::black);
    _labContent = new pf::Label();
    _labContent->setFont(pf::Font::systemFont(kContentFontSize));
    _labContent->setTextColor(Qt::black);
    _labContent->setNumberOfLines(0);
    _labContent->setLineBreakMode(pf::LineBreakMode::CharWrap);
    _container->addSubview(_bgview);
    _container->addSubview(_labTitle);
}

pf::Button* GXNoticeDialogView::dialogButton(const QString& title, const char* normal, const char* pressed) {
    return GXAlertView::dialogButton(title, normal, pressed);
}

// In a window 480 high, a card of 200 starts at y = 140. The background is placed in the card's
// own coordinates, hence its origin of 0, 0.
void GXNoticeDialogView::placeCard(double cardHeight) {
    if (auto* parent = superview()) setFrame(parent->bounds());
    const QSizeF size = frame().size();
    _container->setFrame(
        QRectF((size.width() - kCardWidth) / 2, (size.height() - cardHeight) / 2, kCardWidth, cardHeight));
    _bgview->setFrame(QRectF(0, 0, kCardWidth, cardHeight));
}

void GXNoticeDialogView::show() {
    pf::Window* window = KitWindows::keyWindow();
    if (!window) {
        // Deletion waits for the event loop, so the caller's pointer stays valid until then.
        deleteLater();
        return;
    }
    window->addSubview(this);
}

void GXNoticeDialogView::didMoveToSuperview() {
    if (!superview()) return;
    layoutSubviews();
    ViewFading::fadeIn(this, kShownStartAlpha, kShowDuration);
}

void GXNoticeDialogView::hide() {
    // The flag is not reset, so a second call cannot start another fade and deletion.
    if (_hiding) return;
    _hiding = true;
    ViewFading::fadeOutAndDelete(this, kHideDuration);
}

#include "moc_GXNoticeDialogView.cpp"
