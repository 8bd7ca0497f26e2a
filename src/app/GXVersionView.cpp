#include "app/GXVersionView.h"

#include "app/GXUpgrade.h"
#include "app/NoticeMetrics.h"
#include "app/kit/GXAlertBackgroundView.h"
#include "app/kit/KitWindows.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/URLOpener.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QPointer>

using namespace notices;

namespace {
pf::Button* dialogButton(const QString& title, const char* normal, const char* pressed) {
    auto* button = new pf::Button();
    button->setTitle(title);
    const pf::EdgeInsets caps(kButtonCapVertical, kButtonCapHorizontal, kButtonCapVertical,
                              kButtonCapHorizontal);
    button->setBackgroundImage(pf::Image::named(QString::fromLatin1(normal)).resizable(caps));
    button->setBackgroundImage(pf::Image::named(QString::fromLatin1(pressed)).resizable(caps),
                               pf::Control::Highlighted);
    return button;
}
}  // namespace

GXVersionView::GXVersionView() : pf::View(QRectF(0, 0, kDialogDefaultWidth, kDialogDefaultHeight)) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, kVersionDimAlpha));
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
    _btnNow = dialogButton(QStringLiteral("现在升级"), "com_bt_a1_normal", "com_bt_a1_pressed");
    _btnNow->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { updateNow(); });
    _btnLater = dialogButton(QStringLiteral("稍后再说"), "com_bt_a2_normal", "com_bt_a2_pressed");
    _btnLater->setTitleColor(Qt::white);
    _btnLater->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { ignore(); });
    for (pf::View* view : {static_cast<pf::View*>(_bgview), static_cast<pf::View*>(_labTitle),
                           static_cast<pf::View*>(_labContent), static_cast<pf::View*>(_btnNow),
                           static_cast<pf::View*>(_btnLater)}) {
        _container->addSubview(view);
    }
    addSubview(_container);
}

void GXVersionView::setIsOptional(bool optional) {
    _isOptional = optional;
    _btnLater->setHidden(!optional);
    refresh();
    setNeedsLayout();
}

void GXVersionView::setGxversion(const GXVersion& version) {
    _gxversion = version;
    refresh();
    setNeedsLayout();
}

void GXVersionView::refresh() {
    _labTitle->setText(_isOptional ? QStringLiteral("版本升级提醒") : QStringLiteral("强制升级提示"));
    _btnLater->setHidden(!_isOptional);
    // Missing values read as empty texts.
    _labContent->setText(QStringLiteral("发现新版本: %1\n").arg(_gxversion.name()) +
                         QStringLiteral("大小: %1\n\n%2").arg(_gxversion.size(), _gxversion.desc()));
}

void GXVersionView::layoutSubviews() {
    if (auto* parent = superview()) setFrame(parent->bounds());
    _labTitle->setFrame(QRectF(0, 0, kCardWidth, kTitleHeight));
    const double textHeight =
        pf::Font::sizeOfText(_labContent->text(), _labContent->font(),
                             QSizeF(kCardWidth, kVersionMeasureHeight), pf::LineBreakMode::CharWrap)
            .height();
    _labContent->setFrame(QRectF(kVersionContentX, kVersionContentY, kVersionContentWidth, textHeight));
    const double buttonY = _labContent->frame().bottom() + kVersionButtonGap;
    _btnNow->setFrame(
        QRectF(_isOptional ? kVersionNowX : kVersionNowCentredX, buttonY, kButtonWidth, kButtonHeight));
    _btnLater->setFrame(QRectF(kVersionLaterX, buttonY, kButtonWidth, kButtonHeight));
    const double cardHeight = _btnNow->frame().bottom() + kCardBottomPadding;
    const QSizeF size = frame().size();
    _container->setFrame(
        QRectF((size.width() - kCardWidth) / 2, (size.height() - cardHeight) / 2, kCardWidth, cardHeight));
    _bgview->setFrame(QRectF(0, 0, kCardWidth, cardHeight));
}

void GXVersionView::show() {
    pf::Window* window = KitWindows::keyWindow();
    if (!window) {
        deleteLater();
        return;
    }
    window->addSubview(this);
}

void GXVersionView::didMoveToSuperview() {
    if (!superview()) return;
    layoutSubviews();
    setAlpha(kShownStartAlpha);
    QPointer<GXVersionView> self(this);
    pf::View::animate(kShowDuration, [self] {
        if (self) self->setAlpha(1.0);
    });
}

void GXVersionView::hide() {
    if (_hiding) return;
    _hiding = true;
    QPointer<GXVersionView> self(this);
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

void GXVersionView::updateNow() {
    GXUpgrade::forgetPostponedVersion();
    if (_gxversion.url().isValid()) pf::URLOpener::shared().openURL(_gxversion.url());
    if (_isOptional) hide();
}

void GXVersionView::ignore() {
    GXUpgrade::postponeVersion(_gxversion);
    hide();
}
