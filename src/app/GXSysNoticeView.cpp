/*
 * Shows one system notice as a card with a title, scrolling text and a single button that hides
 * it. Setting a notice fills the labels and asks for a new layout, and the layout pass works from
 * the top down: the measured text height sets the scroll box, the box sets the button, and the
 * button sets the card's height.
 */
#include "app/GXSysNoticeView.h"

#include "kit/GXAlertBackgroundView.h"
#include "kit/KitWindows.h"
#include "kit/NoticeMetrics.h"
#include "kit/ViewFading.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QPointer>

#include <algorithm>

using namespace notices;

GXSysNoticeView::GXSysNoticeView() : GXNoticeDialogView(kNoticeDimAlpha) {
    _ivDefault = new pf::ImageView();
    pf::Window* key = KitWindows::keyWindow();
    // Without a key window, or with any other height, the plain picture is used.
    const bool tall = key && key->frame().height() == kTallScreenHeight;
    _ivDefault->setImage(pf::Image::named(tall ? QStringLiteral("Default-568h") : QStringLiteral("Default")));
    _ivDefault->setHidden(true);
    _scroll = new pf::ScrollView();
    _scroll->setBounces(false);
    _labContent->setTextAlignment(pf::TextAlignment::Center);
    _scroll->addSubview(_labContent);
    _btnDone = dialogButton(QStringLiteral("知道了"), "com_bt_a1_normal", "com_bt_a1_pressed");
    _btnDone->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { done(); });
    _container->addSubview(_scroll);
    _container->addSubview(_btnDone);
    // The picture is added before the card so that the card lies on top when both are visible.
    addSubview(_ivDefault);
    addSubview(_container);
}

void GXSysNoticeView::setNotice(const SysNotice& notice) {
    _notice = notice;
    refresh();
}

void GXSysNoticeView::setNeedDefault(bool need) {
    _needDefault = need;
    _ivDefault->setHidden(!need);
}

void GXSysNoticeView::refresh() {
    _labTitle->setText(_notice.title());
    _labContent->setText(_notice.content());
    setNeedsLayout();
}

void GXSysNoticeView::layoutSubviews() {
    // The view covers its whole parent; while it has none it keeps the frame it had.
    if (auto* parent = superview()) setFrame(parent->bounds());
    _ivDefault->setFrame(bounds());
    _labTitle->setFrame(QRectF(kNoticeTitleX, 0, kNoticeTextWidth, kTitleHeight));
    const double h =
        pf::Font::sizeOfText(_labContent->text(), _labContent->font(),
                             QSizeF(kNoticeTextWidth, kNoticeMeasureHeight), pf::LineBreakMode::CharWrap)
            .height();
    _labContent->setFrame(QRectF(kNoticeContentX, 0, kNoticeTextWidth, h));
    // Short text still gets a box of the minimum height. Text above the maximum keeps its full
    // height as content size, so it scrolls inside the box.
    const double boxHeight = std::clamp(h, kNoticeScrollMinHeight, kNoticeScrollMaxHeight);
    _scroll->setFrame(QRectF(kNoticeScrollX, kNoticeScrollY, kNoticeScrollWidth, boxHeight));
    _scroll->setContentSize(QSizeF(kNoticeTextWidth, h));
    // The button follows the box but never rises above its minimum position, which keeps the card
    // from shrinking too far for short notices.
    const double buttonY = std::max(_scroll->frame().bottom() + kNoticeButtonGap, kNoticeButtonMinY);
    _btnDone->setFrame(QRectF(kNoticeButtonX, buttonY, kButtonWidth, kButtonHeight));
    placeCard(_btnDone->frame().bottom() + kCardBottomPadding);
}

void GXSysNoticeView::done() { hide(); }

#include "moc_GXSysNoticeView.cpp"
