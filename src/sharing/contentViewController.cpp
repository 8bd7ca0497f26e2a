/*
 * Lets the user edit the text of a share and sends it to the chosen target. loadView builds the
 * views, viewDidAppear fills the editor from _shareObj, and the text view's delegate calls hold
 * the length limit and the counters up to date. Sending runs from sendPost through a short delay
 * to postToServer, which splits the text back into title and content and passes the share to
 * ShareManager. The answer unlocks the editor, then closes it on success or shows a tip on
 * failure.
 */
#include "sharing/contentViewController.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "sharing/MenuActionView.h"
#include "sharing/ShareManager.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QPointer>

namespace {
constexpr double kBarHeight = 64;  // the bar with the status bar above its 44 points
}  // namespace

contentViewController::contentViewController() = default;

contentViewController::~contentViewController() {
    // The text view reports to this object through its delegate, so the link is cut before the
    // editor goes away.
    if (_text) _text->setDelegate(nullptr);
    // The busy box is the editor's own while it is not shown.
    if (_activityView && !_activityView->superview()) delete _activityView.data();
}

void contentViewController::loadView() {
    const QRectF screen = pf::Screen::mainScreen().bounds();
    auto* root = new pf::View(QRectF(0, 0, screen.width(), screen.height()));
    root->setBackgroundColor(Qt::white);
    setView(root);

    _navBar = new pf::ImageView(QRectF(0, 0, 320, kBarHeight));
    static_cast<pf::ImageView*>(_navBar)->setImage(
        MenuActionView::imageNamed(QStringLiteral("sdk_com_tit_bg@2x.png")));
    _navBar->setBackgroundColor(Qt::black);
    // The back and send buttons are children of this bar, so it has to take part in touch
    // handling.
    _navBar->setUserInteractionEnabled(true);
    root->addSubview(_navBar);

    _titleLab = new pf::Label(QRectF(0, 20, 320, 44));
    _titleLab->setTextColor(Qt::white);
    _titleLab->setFont(pf::Font::systemFont(24));
    _titleLab->setTextAlignment(pf::TextAlignment::Center);
    _titleLab->setBackgroundColor(Qt::transparent);
    _navBar->addSubview(_titleLab);

    // The button and tap handlers capture this guarded pointer, so one that fires after the editor
    // is gone does nothing.
    QPointer<contentViewController> self(this);
    _back = new pf::Button(QRectF(3, 20, 44, 44));
    _back->setImage(MenuActionView::imageNamed(QStringLiteral("com_bt_ttb_back_normal@2x.png")));
    _back->setImage(MenuActionView::imageNamed(QStringLiteral("com_bt_ttb_back_pressed@2x.png")),
                    pf::Control::Highlighted);
    _back->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->back();
    });
    _navBar->addSubview(_back);
    _send = new pf::Button(QRectF(275, 20, 44, 44));
    _send->setImage(MenuActionView::imageNamed(QStringLiteral("com_bt_ttb_release_normal@2x.png")));
    _send->setImage(MenuActionView::imageNamed(QStringLiteral("com_bt_ttb_release_pressed@2x.png")),
                    pf::Control::Highlighted);
    _send->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->sendPost();
    });
    _navBar->addSubview(_send);

    _imageScroll = new pf::ScrollView(QRectF(0, kBarHeight, 320, screen.height() - kBarHeight));
    _imageScroll->setShowsVerticalScrollIndicator(false);
    _imageScroll->setShowsHorizontalScrollIndicator(false);
    root->addSubview(_imageScroll);
    _text = new pf::TextView(QRectF(0, 0, 320, 150));
    _text->setFont(pf::Font::systemFont(14));
    _text->setTextColor(Qt::black);
    _text->setBackgroundColor(Qt::transparent);
    _text->setCornerRadius(5);
    _text->setDelegate(this);
    _imageScroll->addSubview(_text);

    // The counter above the keyboard, shown while the text is edited.
    _keyboardBar = new pf::View(QRectF(0, screen.height() - pf::Keyboard::shared().height() - 35, 320, 35));
    _keyboardBar->setBackgroundColor(QColor(0xf0, 0xf0, 0xf0));
    _keyboardBar->setHidden(true);
    // The two counters look alike, but only this one gets a tap handler: tapping it clears the
    // text.
    _textNumView = makeCounter();
    _textNumView->setFrame(QRectF(240, 0, 70, 28));
    _textNumView->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->deleteInput();
    }));
    _keyboardBar->addSubview(_textNumView);
    root->addSubview(_keyboardBar);
    _textNumViewDown = makeCounter();
    // The x is 240, the same as the counter above the keyboard. On a 568-point screen the y is
    // 530, which leaves 10 points below.
    _textNumViewDown->setFrame(QRectF(320 - 10 - 70, screen.height() - 10 - 28, 70, 28));
    root->addSubview(_textNumViewDown);
}

pf::View* contentViewController::makeCounter() {
    auto* counter = new pf::View(QRectF(0, 0, 70, 28));
    counter->setBackgroundColor(Qt::transparent);
    auto* background = new pf::ImageView(QRectF(0, 0, 70, 28));
    background->setImage(MenuActionView::imageNamed(QStringLiteral("circle_wordnumber_bg@2x.png")));
    counter->addSubview(background);
    auto* label = new pf::Label(QRectF(10, 0, 45, 28));
    label->setFont(pf::Font::systemFont(15));
    // counterText and refreshCounters find the label by this tag, so it must stay the same in all
    // three places.
    label->setTag(100);
    label->setBackgroundColor(Qt::transparent);
    counter->addSubview(label);
    auto* close = new pf::ImageView(QRectF(44, 2, 24, 24));
    close->setImage(MenuActionView::imageNamed(QStringLiteral("logon_ic_close_normal@2x.png")));
    counter->addSubview(close);
    return counter;
}

void contentViewController::viewWillAppear(bool) {
    QString name;
    // Types without a case of their own get the WeChat title.
    switch (_type) {
        case 0:
            name = QStringLiteral("人人网");
            break;
        case 3:
            name = QStringLiteral("QQ空间");
            break;
        case 5:
            name = QStringLiteral("微博");
            break;
        default:
            name = QStringLiteral("微信平台");
            break;
    }
    _titleLab->setText(QStringLiteral("分享到") + name);
}

void contentViewController::viewDidAppear(bool) {
    QString text;
    // Title "A" and content "b" give "【A】b", the form splitText takes apart on sending. The text
    // is rebuilt from _shareObj each time the view appears, so edits not yet stored there are
    // replaced.
    if (!_shareObj.title.isEmpty()) text = QStringLiteral("【") + _shareObj.title + QStringLiteral("】");
    if (!_shareObj.content.isEmpty()) text += _shareObj.content;
    // If the cut removes the closing mark of a long title, splitText finds no pair and treats the
    // whole text as content.
    _text->setText(text.left(kLimit));
    refreshCounters();
}

QString contentViewController::counterText(bool keyboardBar) const {
    pf::View* counter = keyboardBar ? _textNumView : _textNumViewDown;
    // Before loadView has run there is no counter, and the result is an empty string.
    auto* label = counter ? qobject_cast<pf::Label*>(counter->viewWithTag(100)) : nullptr;
    return label ? label->text() : QString();
}

void contentViewController::refreshCounters() {
    // Shows what is left of the limit, held at 0 because a Chinese composition may run past it.
    // Sizes are UTF-16 units, so an emoji outside the basic plane uses up two.
    const QString left = QString::asprintf("%d", int(qMax<qsizetype>(0, kLimit - _text->text().size())));
    for (pf::View* counter : {_textNumView, _textNumViewDown})
        if (auto* label = qobject_cast<pf::Label*>(counter->viewWithTag(100))) label->setText(left);
}

bool contentViewController::textViewShouldChangeText(pf::TextView* textView, pf::TextRange,
                                                     const QString& replacement) {
    // An insertion that would pass the limit is refused as a whole (paste included); the length of
    // a replaced selection is not taken off.
    if (replacement.isEmpty()) return true;
    // Reaching the limit exactly is allowed. Text that gets past this check, such as a
    // composition, is dealt with in textViewDidChange.
    return textView->text().size() + replacement.size() <= kLimit;
}

void contentViewController::textViewDidChange(pf::TextView* textView) {
    // Only a simplified-Chinese composition may run past the limit until it ends; any other text,
    // composing or not, is cut to the limit.
    const bool composingChinese = inputLanguage() == QLatin1String("zh-Hans") && textView->hasMarkedText();
    if (!composingChinese && textView->text().size() > kLimit)
        textView->setText(textView->text().left(kLimit));
    refreshCounters();
}

namespace {
QString& inputLanguageOverride() {
    // One value for all editors; while it is empty the real input method decides.
    static QString language;
    return language;
}
}  // namespace

QString contentViewController::inputLanguage() {
    // The override wins, then the input method's locale. Its script settles the Chinese variant
    // where it is known, otherwise the territory does: Singapore gives zh-Hans, Hong Kong zh-Hant.
    // The length check compares with "zh-Hans" exactly, so these spellings matter.
    if (!inputLanguageOverride().isEmpty()) return inputLanguageOverride();
    const QLocale locale = QGuiApplication::inputMethod()->locale();
    if (locale.language() != QLocale::Chinese) return locale.bcp47Name();
    switch (locale.script()) {
        case QLocale::SimplifiedChineseScript:
            return QStringLiteral("zh-Hans");
        case QLocale::TraditionalChineseScript:
            return QStringLiteral("zh-Hant");
        default:
            break;
    }
    const QLocale::Territory place = locale.territory();
    return place == QLocale::China || place == QLocale::Singapore ? QStringLiteral("zh-Hans")
                                                                  : QStringLiteral("zh-Hant");
}

void contentViewController::setInputLanguageForTesting(const QString& language) {
    // Stays in force until an empty string is set.
    inputLanguageOverride() = language;
}

void contentViewController::textViewDidBeginEditing(pf::TextView*) {
    // On the keyboard's top edge; the desktop's covers nothing, so the bar stands at the bottom in
    // place of the lower counter.
    const double keyboard = pf::Keyboard::shared().height();
    QRectF bar = _keyboardBar->frame();
    // The keyboard height is read again because it may have changed since loadView. On a 568-point
    // screen with a 216-point keyboard the bottom edge goes to 352 and the 35-point bar starts at
    // 317.
    bar.moveBottom(pf::Screen::mainScreen().bounds().height() - keyboard);
    _keyboardBar->setFrame(bar);
    _keyboardBar->setHidden(false);
    // With no keyboard height the bar takes the bottom of the screen, where the lower counter
    // would overlap it.
    _textNumViewDown->setHidden(keyboard <= 0);
}

void contentViewController::textViewDidEndEditing(pf::TextView*) {
    _keyboardBar->setHidden(true);
    _textNumViewDown->setHidden(false);
}

void contentViewController::deleteInput() {
    _text->setText(QString());
    // Refreshed directly, without relying on the text view to report a change made from code.
    refreshCounters();
}

void contentViewController::splitText(const QString& text, QString* title, QString* content) {
    const qsizetype open = text.indexOf(QStringLiteral("【"));
    const qsizetype close = text.indexOf(QStringLiteral("】"));
    // In "【A】bc" the marks are at 0 and 2, so the title is the one character from 1 and the
    // content starts at 3. A missing "】" gives -1 and fails the second test.
    if (open >= 0 && close > open) {
        *title = text.mid(open + 1, close - open - 1);
        *content = text.mid(close + 1);
        return;
    }
    // No marks, or a "】" before the first "【": all is content.
    *title = QString();
    *content = text;
}

void contentViewController::sendPost() {
    // A second tap while a share is on its way (or about to be) starts nothing.
    if (_sending) return;
    // Set before the delay, because the view still takes touches until postToServer locks it. The
    // flag is cleared when the share's answer arrives.
    _sending = true;
    if (_text->isEditing()) _text->resignFirstResponder();
    QPointer<contentViewController> self(this);
    pf::Clock::shared().schedule(
        kSendDelayMs,
        [self] {
            if (self) self->postToServer();
        },
        this);
}

void contentViewController::postToServer() {
    QString title;
    QString content;
    splitText(_text->text(), &title, &content);
    // The edited parts are stored back, so a later back() after a failed attempt hands on the text
    // that was last sent.
    _shareObj.title = title;
    _shareObj.content = content;
    showActivity(true);
    view()->setUserInteractionEnabled(false);
    QPointer<contentViewController> self(this);
    // Copied out of the editor so that the callback can still run when the editor is destroyed
    // before the answer comes.
    const auto done = _done;
    ShareManager::instance().shareTo(_type, _shareObj, [self, done](const ShareObj& result) {
        if (done) done(result);
        // Checked after the callback, since the callback itself may have destroyed the editor.
        if (!self) return;
        self->showActivity(false);
        self->view()->setUserInteractionEnabled(true);
        self->_sending = false;
        // On failure the editor stays open with its text, and as _sending is already cleared the
        // user can send again.
        if (result.responseErr) {
            self->showTip(QStringLiteral("分享失败"));
            return;
        }
        self->dismissViewController(true);
    });
}

void contentViewController::back() {
    // The cancellation comes first; _done then receives _shareObj as it stands after that call.
    ShareManager::instance().cancelShareObject(_shareObj);
    if (_done) _done(_shareObj);
    dismissViewController(true);
}

void contentViewController::initImageView(pf::View* container) {
    // Remembered even when null, so ClickDeleBtn knows whether there is a thumbnail to look for.
    _container = container;
    if (!container) return;
    auto* thumbnail = new shareImageView(QRectF(20, 0, 280, 180));
    // ClickDeleBtn looks the thumbnail up by this tag within the container.
    thumbnail->setTag(100);
    thumbnail->mainImage()->setImage(pf::Image::fromData(_shareObj.imgData));
    thumbnail->setDelegate(this);
    container->addSubview(thumbnail);
}

void contentViewController::ClickDeleBtn(int) {
    if (!_container) return;
    if (pf::View* thumbnail = _container->viewWithTag(100)) {
        thumbnail->removeFromSuperview();
        // The thumbnail has this object as its delegate and may still be handling the click, so
        // its deletion waits for the event loop. A further click finds no tagged view and changes
        // nothing.
        thumbnail->deleteLater();
    }
}

// Whether the box has a parent is the only busy state; there is no separate flag to keep in step.
bool contentViewController::isBusy() const { return _activityView && _activityView->superview(); }

void contentViewController::showActivity(bool show) {
    // The box is built on the first call and used again later.
    if (!_activityView) {
        auto* spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::WhiteLarge);
        // A spinner without a size of its own counts as 37 by 37, which with 20 points on each
        // side makes a box of 77 by 77.
        const QSizeF size = spinner->frame().size().isEmpty() ? QSizeF(37, 37) : spinner->frame().size();
        _activityView = new pf::View(QRectF(0, 0, size.width() + 40, size.height() + 40));
        _activityView->setBackgroundColor(QColor(0, 0, 0, 178));
        _activityView->setCornerRadius(8);
        spinner->setFrame(QRectF(20, 20, size.width(), size.height()));
        spinner->startAnimating();
        _activityView->addSubview(spinner);
    }
    if (show) {
        if (_activityView->superview()) return;
        _activityView->setCenter(view()->bounds().center());
        view()->addSubview(_activityView);
    } else {
        // Only detached, not deleted: the next call can show it again, and the destructor deletes
        // it if it is still without a parent.
        _activityView->removeFromSuperview();
    }
}

void contentViewController::showTip(const QString& text) {
    pf::Application* app = pf::Application::shared();
    pf::Window* window = app ? app->keyWindow() : nullptr;
    // The tip lives in the key window, not in the editor's view, so without such a window none is
    // shown.
    if (!window) return;
    const QFont font = pf::Font::systemFont(16);
    const double width = pf::Font::widthOfText(text, font) + 40;
    const QRectF area = view()->bounds();
    // Centred, with 20 points beside the text on either side. For a 568-point height the box
    // starts at 488 and ends 40 points above the bottom.
    auto* box = new pf::View(QRectF((area.width() - width) / 2, area.height() - 80, width, 40));
    box->setBackgroundColor(QColor(0, 0, 0, 178));
    box->setCornerRadius(8);
    box->setObjectName(QStringLiteral("ShareTip"));
    auto* label = new pf::Label(QRectF(0, 0, width, 40));
    label->setTag(100);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    box->addSubview(label);
    window->addSubview(box);
    // The window may delete the tip within the 1.5 seconds; the guarded pointer is then null and
    // the timer does nothing. The timer does not refer to the editor, so the tip still goes away
    // if the editor closes first.
    QPointer<pf::View> guard(box);
    pf::Clock::shared().schedule(1500, [guard] {
        if (!guard) return;
        guard->removeFromSuperview();
        guard->deleteLater();
    });
}

#include "moc_contentViewController.cpp"
