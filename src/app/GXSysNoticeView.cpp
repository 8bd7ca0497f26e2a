#include "app/GXSysNoticeView.h"

#include "app/NoticeMetrics.h"
#include "app/kit/GXAlertBackgroundView.h"
#include "app/kit/KitWindows.h"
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

GXSysNoticeView::GXSysNoticeView() : pf::View(QRectF(0, 0, kDialogDefaultWidth, kDialogDefaultHeight)) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, kNoticeDimAlpha));
    _ivDefault = new pf::ImageView();
    pf::Window* key = KitWindows::keyWindow();
    const bool tall = key && key->frame().height() == kTallScreenHeight;
    _ivDefault->setImage(pf::Image::named(tall ? QStringLiteral("Default-568h") : QStringLiteral("Default")));
    _ivDefault->setHidden(true);
    _container = new pf::View();
    _bgview = new GXAlertBackgroundView();
    _labTitle = new pf::Label();
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setFont(pf::Font::systemFont(kTitleFontSize));
    _labTitle->setTextColor(Qt::black);
    _scroll = new pf::ScrollView();
    _scroll->setBounces(false);
    _labContent = new pf::Label();
    _labContent->setFont(pf::Font::systemFont(kContentFontSize));
    _labContent->setTextColor(Qt::black);
    _labContent->setTextAlignment(pf::TextAlignment::Center);
    _labContent->setNumberOfLines(0);
    _labContent->setLineBreakMode(pf::LineBreakMode::CharWrap);
    _scroll->addSubview(_labContent);
    _btnDone = new pf::Button();
    _btnDone->setTitle(QStringLiteral("知道了"));
    const pf::EdgeInsets caps(kButtonCapVertical, kButtonCapHorizontal, kButtonCapVertical,
                              kButtonCapHorizontal);
    _btnDone->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnDone->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
                                 pf::Control::Highlighted);
    _btnDone->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { done(); });
    _container->addSubview(_bgview);
    _container->addSubview(_labTitle);
    _container->addSubview(_scroll);
    _container->addSubview(_btnDone);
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
    if (auto* parent = superview()) setFrame(parent->bounds());
    _ivDefault->setFrame(bounds());
    _labTitle->setFrame(QRectF(kNoticeTitleX, 0, kNoticeTextWidth, kTitleHeight));
    const double h =
        pf::Font::sizeOfText(_labContent->text(), _labContent->font(),
                             QSizeF(kNoticeTextWidth, kNoticeMeasureHeight), pf::LineBreakMode::CharWrap)
            .height();
    _labContent->setFrame(QRectF(kNoticeContentX, 0, kNoticeTextWidth, h));
    const double boxHeight = std::clamp(h, kNoticeScrollMinHeight, kNoticeScrollMaxHeight);
    _scroll->setFrame(QRectF(kNoticeScrollX, kNoticeScrollY, kNoticeScrollWidth, boxHeight));
    _scroll->setContentSize(QSizeF(kNoticeTextWidth, h));
    const double buttonY = std::max(_scroll->frame().bottom() + kNoticeButtonGap, kNoticeButtonMinY);
    _btnDone->setFrame(QRectF(kNoticeButtonX, buttonY, kButtonWidth, kButtonHeight));
    const double cardHeight = _btnDone->frame().bottom() + kCardBottomPadding;
    const QSizeF size = frame().size();
    _container->setFrame(
        QRectF((size.width() - kCardWidth) / 2, (size.height() - cardHeight) / 2, kCardWidth, cardHeight));
    _bgview->setFrame(QRectF(0, 0, kCardWidth, cardHeight));
}

void GXSysNoticeView::show() {
    pf::Window* window = KitWindows::keyWindow();
    if (!window) {
        deleteLater();
        return;
    }
    window->addSubview(this);
}

void GXSysNoticeView::didMoveToSuperview() {
    if (!superview()) return;
    layoutSubviews();
    setAlpha(kShownStartAlpha);
    QPointer<GXSysNoticeView> self(this);
    pf::View::animate(kShowDuration, [self] {
        if (self) self->setAlpha(1.0);
    });
}

void GXSysNoticeView::hide() {
    if (_hiding) return;
    _hiding = true;
    QPointer<GXSysNoticeView> self(this);
    pf::View::animate(
        kHideDuration,
        [self] {
            if (self) self->setAlpha(0);
        },
        [self](bool) {
            if (!self) return;
            self->removeFromSuperview();
            self->deleteLater();
        });
}

void GXSysNoticeView::done() { hide(); }
