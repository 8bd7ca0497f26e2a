/*
 * Puts a question with two buttons over the first window and reports the answer to a delegate.
 * show() adds the view to the window, didMoveToSuperview() then lays it out and fades it in, and a
 * tap calls the delegate before hide() starts the closing fade. _hiding is set once and never
 * cleared, so a dialog serves for one showing and taps during the closing fade are dropped.
 */
#include "kit/GXAlertView.h"

#include "kit/GXAlertBackgroundView.h"
#include "kit/KitMetrics.h"
#include "kit/KitWindows.h"
#include "kit/ViewFading.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"

#include <QPointer>

using namespace kit;

namespace {
pf::Button* makeButton(const QString& title, const char* normal, const char* pressed) {
    pf::Button* b = GXAlertView::dialogButton(title, normal, pressed);
    b->titleLabel()->setFont(pf::Font::systemFont(kAlertTitleFontSize));
    b->setTitleColor(Qt::white);
    return b;
}
}  // namespace

// The caps keep the picture's edges unstretched, so one picture fits buttons of different sizes.
// Title font and colour are left to the caller, and the button has no parent until it is added to
// a view.
pf::Button* GXAlertView::dialogButton(const QString& title, const char* normal, const char* pressed) {
    auto* b = new pf::Button();
    b->setTitle(title);
    const pf::EdgeInsets caps(kAlertButtonCapVertical, kAlertButtonCapHorizontal, kAlertButtonCapVertical,
                              kAlertButtonCapHorizontal);
    b->setBackgroundImage(pf::Image::named(QString::fromLatin1(normal)).resizable(caps));
    b->setBackgroundImage(pf::Image::named(QString::fromLatin1(pressed)).resizable(caps),
                          pf::Control::Highlighted);
    return b;
}

GXAlertView::GXAlertView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, kAlertDimAlpha));
    _container = new pf::View();
    _bgView = new GXAlertBackgroundView();
    _labTitle = new pf::Label();
    _labTitle->setTextColor(Qt::black);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setFont(pf::Font::systemFont(kAlertTitleFontSize));
    _labContent = new pf::Label();
    _labContent->setTextColor(Qt::black);
    _labContent->setTextAlignment(pf::TextAlignment::Center);
    _labContent->setNumberOfLines(0);
    _labContent->setLineBreakMode(pf::LineBreakMode::WordWrap);
    _labContent->setFont(pf::Font::systemFont(kAlertContentFontSize));
    _btnDone = makeButton(QString::fromUtf8(kAlertDoneTitle), "com_bt_a1_normal", "com_bt_a1_pressed");
    _btnDone->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { doneButtonClicked(); });
    _btnCancel = makeButton(QString::fromUtf8(kAlertCancelTitle), "com_bt_a2_normal", "com_bt_a2_pressed");
    _btnCancel->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { cancelButtonClicked(); });
    // The card goes in first so that it lies behind the texts and buttons.
    for (pf::View* v :
         std::initializer_list<pf::View*>{_bgView, _labTitle, _labContent, _btnDone, _btnCancel}) {
        _container->addSubview(v);
    }
    addSubview(_container);
}

GXAlertView::GXAlertView(const QString& title, const QString& content, GXAlertViewDelegate* delegate)
    : GXAlertView(QRectF(0, 0, pf::Screen::kWidth, pf::Screen::mainScreen().bounds().height())) {
    setTitle(title);
    setContent(content);
    setDelegate(delegate);
}

void GXAlertView::setTitle(const QString& title) {
    _title = title;
    _labTitle->setText(title);
}

// The box height depends on this text, so a change needs a new layout; the title's row is fixed
// and needs none.
void GXAlertView::setContent(const QString& content) {
    _content = content;
    _labContent->setText(content);
    setNeedsLayout();
}

void GXAlertView::layoutSubviews() {
    const QSizeF size = frame().size();
    // Measured with the label's own font and line break mode, so the height fits what the label
    // draws. An empty text counts as 0 and gets the minimum box.
    const double d = _content.isEmpty()
                         ? 0
                         : pf::Font::sizeOfText(_content, _labContent->font(),
                                                QSizeF(kAlertContentWidth,
                                                       pf::Screen::mainScreen().applicationFrame().height()),
                                                _labContent->lineBreakMode())
                               .height();
    const double box = d < kAlertTallContentThreshold ? kAlertMinBoxHeight : d + kAlertBoxExtraHeight;
    // Centred in the dialog: with a width of 320, the 250-wide box starts at x = 35. The buttons
    // below are placed from the box's lower edge, so they move down as the text grows.
    _container->setFrame(
        QRectF((size.width() - kAlertBoxWidth) / 2, (size.height() - box) / 2, kAlertBoxWidth, box));
    _bgView->setFrame(QRectF(0, 0, kAlertBoxWidth, box));
    _labTitle->setFrame(QRectF(kAlertTitleX, 0, kAlertTitleWidth, kAlertTitleRowHeight));
    _labContent->setFrame(QRectF(kAlertContentX, kAlertContentY, kAlertContentWidth, d));
    _btnDone->setFrame(QRectF(kAlertDoneX, box - kAlertButtonBottom, kAlertButtonWidth, kAlertButtonHeight));
    _btnCancel->setFrame(
        QRectF(kAlertCancelX, box - kAlertButtonBottom, kAlertButtonWidth, kAlertButtonHeight));
}

void GXAlertView::show() {
    pf::Window* window = KitWindows::firstWindow();
    // Without a window no parent would take the dialog over, so it disposes of itself;
    // deleteLater() keeps the pointer usable until control returns to the event loop.
    if (!window) {
        deleteLater();
        return;
    }
    window->addSubview(this);
}

void GXAlertView::didMoveToSuperview() {
    if (!superview()) return;
    layoutSubviews();
    ViewFading::fadeIn(this, 0, kAlertFadeDuration);
}

void GXAlertView::hide() {
    if (_hiding) return;
    _hiding = true;
    ViewFading::fadeOutAndDelete(this, kAlertFadeDuration, kTipHiddenAlpha);
}

void GXAlertView::doneButtonClicked() {
    if (_hiding) return;
    // The delegate hears first, while the dialog's texts and object can still be read. It may call
    // hide() itself, since the second call returns at once, but must not delete the dialog, which
    // is used again below.
    if (_delegate) _delegate->didClickDoneButton(this);
    hide();
}

void GXAlertView::cancelButtonClicked() {
    if (_hiding) return;
    if (_delegate) _delegate->didClickCancelButton(this);
    hide();
}

#include "moc_GXAlertView.cpp"
