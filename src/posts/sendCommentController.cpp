/*
 * Runs the screen that composes a comment from text, one picture and a voice note, with emoji and
 * @-mention input, and sends it. Keyboard events and the tool buttons meet in placePanel, where
 * _showPanel decides whether the tool panel stands raised or rests at the bottom. Sending goes in
 * steps: sendAudioAndImage checks the content and probes the session, the uploader takes the
 * media, and sendComment posts what draft() reads from the screen at that moment. Views can go
 * before the screen does, so the animations and the keyboard observer test _viewsGone before
 * touching them.
 */
#include "posts/sendCommentController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageScale.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Geocoder.h"
#include "platform/ImagePicker.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "posts/GXMediaUploader.h"
#include "posts/GXMentionRows.h"
#include "posts/GXViewsGoneGuard.h"
#include "posts/GXVoiceNote.h"
#include "posts/GXVoicePanel.h"
#include "posts/PicController.h"
#include "session/GXUserCenterModel.h"

#include <QPointer>

#include <algorithm>

namespace {

// Height of the tool row. placePanel leaves this much of the panel in sight when it is lowered.
constexpr double kToolbar = 36;
// Room kept beneath the tool row for the picture, record and emoji panels, used as if it were a
// keyboard height when no system keyboard sets one.
constexpr double kPanel = 216;
// Movements, in seconds: the panel raised or lowered without a keyboard to follow, the @ panel
// back to its full height, and its fading in and out.
constexpr double kPanelSeconds = 0.24;
constexpr double kCommentMentionRestoreSeconds = 0.1;
constexpr double kMentionFadeSeconds = 0.3;

// The pressed picture also serves the selected state, so the button of an open tool keeps its
// pressed look.
pf::Button* commentToolButton(double x, const char* normal, const char* pressed) {
    auto* button = new pf::Button(QRectF(x, 0, 60, kToolbar));
    button->setImage(pf::Image::named(QString::fromLatin1(normal)));
    button->setImage(pf::Image::named(QString::fromLatin1(pressed)), pf::Control::Highlighted);
    button->setImage(pf::Image::named(QString::fromLatin1(pressed)), pf::Control::Selected);
    return button;
}

pf::View* commentHairline(const QRectF& frame) {
    auto* line = new pf::View(frame);
    line->setBackgroundColor(UIColorHex::hexChangeFloat("a2a9ae"));
    return line;
}

}  // namespace

sendCommentController::sendCommentController(QObject* parent)
    : GXController(parent), _voice(new GXVoiceNote(GXVoiceNote::Options{false}, this)) {
    setStrPageName(QStringLiteral("发评论"));
    setHaveTextView(true);
    // The one picture slot, empty at first. Other methods index _arrImage[0] without checking the
    // size, so this entry must exist from here on and is emptied, not removed.
    _arrImage.append(GXImage());
    GXMediaUploader::Naming naming{QStringLiteral("temp.caf"),
                                   QStringLiteral("caf"),
                                   QStringLiteral("icon.jpg"),
                                   QStringLiteral("image/jpeg"),
                                   false,
                                   PostsService::FileIdRule::Last};
    // Works on this screen's own slot list and voice note, the same two that draft() later asks
    // for imgid and recordid.
    _uploader = std::make_unique<GXMediaUploader>(this, naming, &_arrImage, _voice);
    _locManager = std::make_unique<pf::LocationManager>();
    _locManager->setDelegate(this);
    _geocoder = std::make_unique<pf::Geocoder>();
    connect(_voice, &GXVoiceNote::recorderFailed, this, [this] {
        // No delegate here: this alert just informs, and its button must not reach
        // clickedButtonAtIndex, which handles the question asked by back().
        auto* alert = new pf::AlertView(QStringLiteral("错误"), QStringLiteral("无法录音！"), nullptr,
                                        QStringLiteral("确定"), {});
        _alert = alert;
        alert->show();
    });
    connect(_voice, &GXVoiceNote::changed, this, [this] { refreshSendButton(); });
    if (auto* app = pf::Application::shared()) {
        connect(app, &pf::Application::stateChanged, this, [this](pf::Application::State state) {
            if (state != pf::Application::State::Active) _voice->applicationWillResignActive();
        });
    }
}

sendCommentController::~sendCommentController() {
    // The guard's callback writes to this object, so it is disarmed before the members go; the
    // view tree may be torn down later than the screen.
    if (_guard) _guard->disarm();
    // The views go after this: the keyboard they let go must not call back into the screen.
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // An alert still on display would otherwise call back into a destroyed delegate.
    if (_alert) _alert->setDelegate(nullptr);
    // The sheet cannot forget its delegate: it goes with the screen.
    delete _sheet.data();
    // When the views went first, _table points at a deleted object, hence the _viewsGone test;
    // otherwise the table must forget this screen, which is both its data source and its delegate.
    if (_table && !_viewsGone) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
    _locManager->setDelegate(nullptr);
}

void sendCommentController::loadView() {
    GXController::loadView();
    // Turns null when the screen is destroyed, so a tap delivered after that does nothing.
    QPointer<sendCommentController> self(this);
    navbar()->setTitle(QStringLiteral("评论"));
    _btnSend = GXNavigationBar::commitButtonTarget([self](pf::Control*) {
        if (self) self->sendAudioAndImage();
    });
    _btnSend->setEnabled(false);
    navbar()->setRighView(_btnSend);

    const QRectF area = contentRect();
    const double width = area.width();
    // Its callback sets _viewsGone, which the destructor, the keyboard observer and the animation
    // blocks test before touching a view.
    view()->addSubview(_guard = new GXViewsGoneGuard([this] { _viewsGone = true; }));
    _scroll = new pf::ScrollView(area);
    _scroll->setContentSize(area.size());
    _scroll->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->backgroundTouched();
    }));
    view()->addSubview(_scroll);
    _textView = new pf::TextView(QRectF(0, 0, width, kPanelTop));
    _textView->setFont(pf::Font::systemFont(16));
    _textView->setDelegate(this);
    _scroll->addSubview(_textView);
    _labPlaceholder = new pf::Label(QRectF(10, 7, 244, 21));
    _labPlaceholder->setTextColor(Qt::lightGray);
    _labPlaceholder->setFont(pf::Font::systemFont(16));
    _labPlaceholder->setText(QStringLiteral("内容(不超过%1个字)").arg(kMaxText));
    _scroll->addSubview(_labPlaceholder);
    _btnWordCount = new pf::Button(QRectF(260, 155, 50, 20));
    _btnWordCount->titleLabel()->setFont(pf::Font::boldSystemFont(12));
    _btnWordCount->setTitleColor(UIColorHex::hexChangeFloat("798b94"));
    _btnWordCount->setImage(pf::Image::named(QStringLiteral("logon_ic_close_normal")));
    _btnWordCount->setImage(pf::Image::named(QStringLiteral("logon_ic_close_pressed")),
                            pf::Control::Highlighted);
    _btnWordCount->setBackgroundImage(pf::Image::named(QStringLiteral("circle_wordnumber_bg")));
    // The count at the left end, the clear glyph at the right one, side by side.
    _btnWordCount->setContentHorizontalAlignment(pf::Button::ContentHorizontalAlignment::Left);
    _btnWordCount->setImageEdgeInsets(pf::EdgeInsets{2, 30, 3, 4});
    _btnWordCount->setTitleEdgeInsets(pf::EdgeInsets{0, -11, 0, 20});
    _btnWordCount->setTitle(QString::number(kMaxText));
    _btnWordCount->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->btnWordCountClicked();
    });
    _scroll->addSubview(_btnWordCount);

    // 260 in height: 36 for the tool row and 224 for what lies below it. placePanel later moves
    // its top; the width and height stay.
    _panel = new pf::View(QRectF(0, kPanelTop, width, 260));
    _panel->setBackgroundColor(QColor(215, 220, 225));
    _scroll->addSubview(_panel);
    auto* toolbar = new pf::View(QRectF(0, 0, width, kToolbar));
    toolbar->setBackgroundColor(UIColorHex::hexChangeFloat("b4bbc0"));
    toolbar->addSubview(commentHairline(QRectF(0, 0, width, 0.5)));
    toolbar->addSubview(commentHairline(QRectF(0, 35.5, width, 0.5)));
    const char* const images[4][2] = {{"com_ic_input_at_normal", "com_ic_input_at_pressed"},
                                      {"com_ic_input_expression_normal", "com_ic_input_expression_pressed"},
                                      {"com_ic_input_picture_normal", "com_ic_input_picture_pressed"},
                                      {"com_ic_input_record_normal", "com_ic_input_record_pressed"}};
    for (int i = 0; i < 4; ++i) {
        // The x positions are -5, 45, 95 and 145, so the 60 wide buttons overlap by 10. The order
        // matters: _tools[1], [2] and [3] are picked by index as emoji, picture and record.
        auto* button = commentToolButton(-5 + i * 50, images[i][0], images[i][1]);
        button->addAction(pf::Control::TouchUpInside, [self, i](pf::Control*) {
            if (!self) return;
            if (i == 0) self->atButtonCliced();
            if (i == 1) self->showEmoji();
            if (i == 2) self->showImage();
            if (i == 3) self->showRecord();
        });
        toolbar->addSubview(button);
        _tools.append(button);
    }
    // A badge over the right end of the picture button (95 to 155), rising 7 above the tool row.
    // refreshSlot shows it while the slot holds a picture.
    _btnImageCount = new pf::Button(QRectF(130, -7, 22, 25));
    _btnImageCount->titleLabel()->setFont(pf::Font::systemFont(16));
    _btnImageCount->setTitleColor(Qt::white);
    _btnImageCount->setBackgroundImage(pf::Image::named(QStringLiteral("com_tip_new_1")).stretchable(4, 4));
    _btnImageCount->setHidden(true);
    toolbar->addSubview(_btnImageCount);
    toolbar->addSubview(commentHairline(QRectF(205, 0, 0.5, 36)));
    _btnShare = new pf::Button(QRectF(205.5, 4, 110, 29));
    _btnShare->setTitle(QStringLiteral("分享到动态"));
    _btnShare->setTitleColor(Qt::black);
    _btnShare->titleLabel()->setFont(pf::Font::systemFont(14));
    _btnShare->setImage(pf::Image::named(QStringLiteral("com_checkbox_normal")));
    _btnShare->setImage(pf::Image::named(QStringLiteral("com_checkbox_selected")), pf::Control::Selected);
    _btnShare->setImageEdgeInsets(pf::EdgeInsets{0, 3, 0, 0});
    _btnShare->setTitleEdgeInsets(pf::EdgeInsets{0, 18, 0, 0});
    _btnShare->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->shareToDynamic();
    });
    toolbar->addSubview(_btnShare);
    _panel->addSubview(toolbar);

    const QRectF below(0, kToolbar, width, 260 - kToolbar);
    _picturePanel = new pf::View(below);
    _btnImg = new pf::Button(QRectF(42, 28, 54, 54));
    _btnImg->imageView()->setContentMode(pf::ContentMode::AspectFit);
    _btnImg->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->addImage1();
    });
    _picturePanel->addSubview(_btnImg);
    _btnDelImg = new pf::Button(QRectF(44, 93, 51, 21));
    _btnDelImg->setTitle(QStringLiteral("移除"));
    _btnDelImg->setTitleColor(Qt::white);
    _btnDelImg->titleLabel()->setFont(pf::Font::systemFont(12));
    _btnDelImg->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_move_normal")).stretchable(24, 9));
    _btnDelImg->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_move_pressed")).stretchable(24, 9),
                                   pf::Control::Highlighted);
    _btnDelImg->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->delImage1();
    });
    _picturePanel->addSubview(_btnDelImg);
    _panel->addSubview(_picturePanel);
    _recordPanel = new pf::View(below);
    _voicePanel = new GXVoicePanel(QRectF(0, 0, width, below.height()), _voice);
    _recordPanel->addSubview(_voicePanel);
    _panel->addSubview(_recordPanel);
    _emojiKeyboard = new ExpressionInputView(this);
    _emojiKeyboard->setFrame(QRectF(0, kToolbar, width, ExpressionInputView::kHeight));
    _emojiKeyboard->setHidden(true);
    _panel->addSubview(_emojiKeyboard);

    // Covers the whole content area when open. back() reads its alpha to tell whether it is open,
    // and being hidden keeps it from taking touches while closed.
    _vATContainer = new pf::View(area);
    _vATContainer->setBackgroundColor(UIColorHex::hexChangeFloat("ededed"));
    _vATContainer->setAlpha(0);
    _vATContainer->setHidden(true);
    auto* at = new pf::Label(QRectF(0, 0, 40, 40));
    at->setText(QStringLiteral("   @"));
    at->setFont(pf::Font::systemFont(20));
    at->setTextColor(QColor(96, 104, 107));
    _vATContainer->addSubview(at);
    _txdAT = new pf::TextField(QRectF(40, 0, 280, 40));
    _txdAT->setTextColor(UIColorHex::hexChangeFloat("5e6669"));
    _txdAT->setFont(pf::Font::systemFont(16));
    _txdAT->setPlaceholder(QStringLiteral("请输入用户昵称"));
    _txdAT->setAutocapitalization(false);
    _txdAT->setAutocorrection(false);
    _txdAT->setDelegate(this);
    _txdAT->addAction(pf::Control::EditingChanged, [self](pf::Control*) {
        if (self) self->tfTextChanged();
    });
    _vATContainer->addSubview(_txdAT);
    _table = new pf::TableView(QRectF(0, 40, width, area.height() - 40));
    _table->setDataSource(this);
    _table->setDelegate(this);
    _vATContainer->addSubview(_table);
    view()->addSubview(_vATContainer);
}

void sendCommentController::viewDidLoad() {
    GXController::viewDidLoad();
    _voice->noteMusicPlaying();
    _locManager->startUpdatingLocation();
    // Heard before the text takes the keyboard: the panel opens above it.
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (_viewsGone) return;
            QPointer<sendCommentController> self(this);
            if (event == pf::Keyboard::Event::WillShow) {
                // Within the keyboard's own animation time.
                if (_txdAT->isEditing()) {
                    // Typing in the @ field: the mention panel gives up the keyboard's height, so
                    // an area 460 high with a keyboard of 216 leaves it 244.
                    QRectF frame = contentRect();
                    frame.setHeight(frame.height() - info.endFrame.height());
                    pf::View::animate(info.duration, [self, frame] {
                        if (self && !self->_viewsGone) self->_vATContainer->setFrame(frame);
                    });
                } else {
                    // Set before animatePanel, since placePanel ignores the height while the flag
                    // is off.
                    _showPanel = true;
                    // The emoji keyboard the composer draws keeps its place under a keyboard that
                    // covers less than it (the desktop's covers nothing).
                    const double room = _emojiKeyboard->isHidden() ? info.endFrame.height()
                                                                   : std::max(info.endFrame.height(), kPanel);
                    // With the emoji out and a keyboard of height 0 the room is 216; with the
                    // emoji hidden it is 0.
                    animatePanel(room, info.duration);
                }
            } else if (event == pf::Keyboard::Event::WillHide) {
                if (_txdAT->isEditing()) {
                    const QRectF frame = contentRect();
                    pf::View::animate(kCommentMentionRestoreSeconds, [self, frame] {
                        if (self && !self->_viewsGone) self->_vATContainer->setFrame(frame);
                    });
                } else {
                    // This raises nothing by itself: while _showPanel is set the panel settles on
                    // 216, and once the flag has been cleared the same call lowers the panel to
                    // its tool row.
                    animatePanel(kPanel, kPanelSeconds);
                }
            }
        },
        this);
    getATList(QString(), false);
    _textView->becomeFirstResponder();
    _picturePanel->setHidden(true);
    _recordPanel->setHidden(true);
    _voicePanel->applyRules(_voice->loadRules());
    _voicePanel->refresh();
    _btnShare->setSelected(!_everCommented);
    refreshSlot();
}

void sendCommentController::animatePanel(double keyboardHeight, double seconds) {
    QPointer<sendCommentController> self(this);
    // A keyboard that reports a duration of 0 or less gets the panel's own 0.24 seconds.
    pf::View::animate(seconds > 0 ? seconds : kPanelSeconds, [self, keyboardHeight] {
        if (self && !self->_viewsGone) self->placePanel(keyboardHeight);
    });
}

void sendCommentController::backgroundTouched() {
    // Cleared before the text lets go of the keyboard, because the hiding keyboard's event runs
    // animatePanel as well and must find the flag already off.
    _showPanel = false;
    _textView->resignFirstResponder();
    // The emoji keyboard leaves the text; its button and state stay as they are.
    _emojiKeyboard->setHidden(true);
    // Needed when no keyboard was up, as with the picture panel open: no hide event comes then to
    // lower the panel.
    animatePanel(kPanel, kPanelSeconds);
}

// Alpha is animated but hidden is not, so the panel is unhidden before it fades in and hidden
// after it has faded out.
void sendCommentController::fadeMentionPanel(bool in) {
    QPointer<sendCommentController> self(this);
    if (in) {
        _vATContainer->setHidden(false);
        pf::View::animate(kMentionFadeSeconds, [self] {
            if (self && !self->_viewsGone) self->_vATContainer->setAlpha(1);
        });
        return;
    }
    pf::View::animate(
        kMentionFadeSeconds,
        [self] {
            if (self && !self->_viewsGone) self->_vATContainer->setAlpha(0);
        },
        [self](bool) {
            // Faded out and not opened again meanwhile: out of the way of touches.
            if (self && !self->_viewsGone && self->_vATContainer->alpha() == 0)
                self->_vATContainer->setHidden(true);
        });
}

// Lays out panel, counter and text from one edge. In a scroll view 460 high the panel's top is 424
// when lowered and 208 when raised by 216; the counter then ends 9 higher, at 199, and the text is
// 208 high.
void sendCommentController::placePanel(double keyboardHeight) {
    double top = _scroll->bounds().height() - kToolbar;
    if (_showPanel) top -= keyboardHeight;
    QRectF frame = _panel->frame();
    frame.moveTop(top);
    _panel->setFrame(frame);
    QRectF counter = _btnWordCount->frame();
    counter.moveBottom(top - 9);
    _btnWordCount->setFrame(counter);
    QRectF text = _textView->frame();
    text.setHeight(top);
    _textView->setFrame(text);
}

// ---------------------------------------------------------------------------------------------

void sendCommentController::refreshCounter() {
    _labPlaceholder->setHidden(!_textView->text().isEmpty());
    // Goes below zero once the text exceeds the limit, which sendAudioAndImage refuses to send.
    _btnWordCount->setTitle(QString::number(kMaxText - _textView->text().size()));
}

// Any one of text, picture or voice note makes a comment; text of blanks counts as text. The
// answer enables the send button, makes back() ask first, and is tested again on sending.
bool sendCommentController::canCommit() const {
    return !_textView->text().isEmpty() || _arrImage[0].hasPicture() || _voice->hasNote();
}

void sendCommentController::refreshSendButton() {
    // The voice note can report a change before loadView has made the button.
    if (_btnSend) _btnSend->setEnabled(canCommit());
}

void sendCommentController::textViewDidBeginEditing(pf::TextView*) { refreshCounter(); }

void sendCommentController::textViewDidChange(pf::TextView*) {
    refreshCounter();
    refreshSendButton();
}

void sendCommentController::btnWordCountClicked() {
    _textView->setText(QString());
    // Refreshed directly, without relying on the text view to report a change made from code.
    refreshCounter();
    refreshSendButton();
}

void sendCommentController::insertText(const QString& text) {
    const pf::TextRange range = _textView->selectedRange();
    QString content = _textView->text();
    // The selection is clamped to the text, so a stale range cannot cut outside it. With "abcd",
    // location 1, length 2 and "XY" the result is "aXYd" with the caret at 3; a location of 9
    // becomes 4 and the new text is appended.
    const int at = qBound(0, range.location, int(content.size()));
    content.replace(at, qMin(range.length, int(content.size()) - at), text);
    _textView->setText(content);
    _textView->setSelectedRange(pf::TextRange{at + int(text.size()), 0});
    refreshCounter();
    refreshSendButton();
}

void sendCommentController::expressionSelected(const QString& code) {
    // Emoji codes go in at the caret, so a tap is dropped while the text is not being edited;
    // showEmoji gives the text the focus first for this reason.
    if (!_textView->isEditing()) return;
    insertText(code);
}

void sendCommentController::selectTool(pf::Button* button) {
    for (auto* tool : _tools) tool->setSelected(tool == button);
}

void sendCommentController::showEmoji() {
    _isEmojiShowing = !_isEmojiShowing;
    _tools[1]->setSelected(_isEmojiShowing);
    if (_isEmojiShowing) selectTool(_tools[1]);
    if (!_textView->isEditing()) _textView->becomeFirstResponder();
    _picturePanel->setHidden(true);
    _recordPanel->setHidden(true);
    // The emoji keyboard stands where the system keyboard would.
    _emojiKeyboard->setHidden(!_isEmojiShowing);
    if (_isEmojiShowing) {
        _showPanel = true;
        animatePanel(kPanel, kPanelSeconds);
        _panel->bringSubviewToFront(_emojiKeyboard);
    } else if (_textView->isEditing()) {
        // Back to the system keyboard, which stays up: the panel over it (the desktop's covers
        // nothing, so no band is left where the emoji were).
        animatePanel(pf::Keyboard::shared().height(), kPanelSeconds);
    }
}

void sendCommentController::showImage() {
    selectTool(_tools[2]);
    // Set before the text gives up the keyboard, so the hide event leaves the panel raised by 216
    // instead of lowering it.
    _showPanel = true;
    if (_textView->isEditing()) _textView->resignFirstResponder();
    animatePanel(kPanel, kPanelSeconds);
    _emojiKeyboard->setHidden(true);
    // The next tap on the emoji button then opens the emoji instead of toggling them off.
    _isEmojiShowing = false;
    _picturePanel->setHidden(false);
    _recordPanel->setHidden(true);
    _panel->bringSubviewToFront(_picturePanel);
}

void sendCommentController::showRecord() {
    selectTool(_tools[3]);
    _showPanel = true;
    if (_textView->isEditing()) _textView->resignFirstResponder();
    animatePanel(kPanel, kPanelSeconds);
    _emojiKeyboard->setHidden(true);
    _isEmojiShowing = false;
    _recordPanel->setHidden(false);
    _picturePanel->setHidden(true);
    _panel->bringSubviewToFront(_recordPanel);
}

void sendCommentController::shareToDynamic() {
    _btnShare->setSelected(!_btnShare->isSelected());
    pf::UserDefaults::standardUserDefaults().setObject(
        _btnShare->isSelected() ? QStringLiteral("1") : QStringLiteral("0"),
        QStringLiteral("sharetodynamic"));
}

// ---------------------------------------------------------------------------------------------
// Picture

void sendCommentController::refreshSlot() {
    // The state of the slot decides everything set here, so call this after each change of the
    // picture.
    const GXImage& slot = _arrImage[0];
    if (slot.hasPicture()) {
        _btnImg->setBorder(1, Qt::white);
        _btnImg->setCornerRadius(3);
        _btnImg->setImage(slot.image());
        // The empty slot has a pressed picture of its own, which would show through on a press if
        // this state kept it.
        _btnImg->setImage(slot.image(), pf::Control::Highlighted);
    } else {
        _btnImg->setBorder(0, Qt::transparent);
        _btnImg->setCornerRadius(0);
        _btnImg->setImage(pf::Image::named(QStringLiteral("com_addpicture_normal.png")));
        _btnImg->setImage(pf::Image::named(QStringLiteral("com_addpicture_pressed.png")),
                          pf::Control::Highlighted);
    }
    _btnImg->setClipsToBounds(true);
    _btnDelImg->setHidden(!slot.hasPicture());
    _btnImageCount->setHidden(!slot.hasPicture());
    if (slot.hasPicture()) _btnImageCount->setTitle(QStringLiteral("1"));
    refreshSendButton();
}

void sendCommentController::addImage1() {
    // A filled slot opens the viewer, an empty one the source sheet. The viewer is given the image
    // and not the slot, so a deletion comes back through the block and delImage1 does the
    // emptying.
    if (_arrImage[0].hasPicture()) {
        QPointer<sendCommentController> self(this);
        auto* viewer = new PicController();
        viewer->setImage(_arrImage[0].image());
        viewer->setCompletionBlock([self](bool deleted) {
            if (self && deleted) self->delImage1();
        });
        navigationController()->pushViewController(viewer, true);
        return;
    }
    _textView->resignFirstResponder();
    auto* sheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), {},
                                      {QStringLiteral("拍照"), QStringLiteral("从相册中选择")});
    _sheet = sheet;
    sheet->showInView(view());
}

void sendCommentController::clickedButtonAtIndex(pf::ActionSheet*, int index) {
    // 0 and 1 are the camera and album titles in the order given to the sheet; cancel and other
    // indexes change nothing.
    if (index != 0 && index != 1) return;
    const auto type = index == 0 ? pf::ImageSourceType::Camera : pf::ImageSourceType::PhotoLibrary;
    pf::ImagePicker& picker = pf::ImagePicker::shared();
    if (!picker.isSourceTypeAvailable(type)) {
        GXTipView::showWithTitle(index == 0 ? QStringLiteral("该设备无法拍照")
                                            : QStringLiteral("该设备没有相册"));
        return;
    }
    picker.pickImage(
        type,
        [this](std::optional<pf::PickedImage> picked) {
            if (!picked || picked->image.isNull()) return;
            _arrImage[0].setImage(
                UIImageScale::scaledImageInNSSS(pf::Image(picked->image), picked->byteSize));
            refreshSlot();
        },
        this);
}

void sendCommentController::delImage1() {
    // A null picture marks the slot empty; the entry stays for the code that reads _arrImage[0].
    _arrImage[0].setImage(pf::Image());
    refreshSlot();
}

// ---------------------------------------------------------------------------------------------
// @-mentions

void sendCommentController::getATList(const QString& keyword, bool tip) {
    // Two uses: without tip the names join _arrATAll and the whole list is shown; with tip, a
    // search the user asked for, they replace the shown rows alone and _arrATAll keeps its names.
    GXActivity::show(true);
    PostsService::atFind(this, keyword,
                         [this, keyword, tip](std::optional<QStringList> names, const ServiceFailure&) {
                             GXActivity::hide(true);
                             // No list differs from an empty one: without a list the rows stay as
                             // they are and a search says so, while an empty list from a search
                             // clears them.
                             if (names) {
                                 _arrATSearched.clear();
                                 if (tip) {
                                     _arrATSearched = *names;
                                 } else {
                                     _arrATAll.append(*names);
                                     _arrATSearched = _arrATAll;
                                 }
                             } else if (tip) {
                                 GXTipView::showWithTitle(QStringLiteral("未找到此人"));
                             }
                             if (_table) _table->reloadData();
                         });
}

void sendCommentController::filterATListWithKeyword(const QString& keyword) {
    _arrATSearched = GXMentionRows::filtered(_arrATAll, keyword);
}

void sendCommentController::atButtonCliced() {
    if (!_textView->isEditing()) return;
    // Out of sight while the mention panel is open; closeATPanel and didSelectRow, the two ways
    // out, show it again.
    _btnSend->setHidden(true);
    _textView->resignFirstResponder();
    fadeMentionPanel(true);
    view()->bringSubviewToFront(_vATContainer);
    _txdAT->becomeFirstResponder();
    // Filters _arrATAll afresh, so rows left by an earlier search are gone.
    filterATListWithKeyword(QString());
    _table->reloadData();
}

void sendCommentController::tfTextChanged() {
    const QString text = _txdAT->text();
    if (text.isEmpty()) {
        closeATPanel();
        return;
    }
    filterATListWithKeyword(text);
    _table->reloadData();
}

void sendCommentController::search() {
    _txdAT->resignFirstResponder();
    getATList(_txdAT->text(), true);
}

bool sendCommentController::textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                                            const QString& replacement) {
    // Deletions pass. Otherwise the length after the edit counts: 98 characters with 3 selected
    // take 5 more, as 98 - 3 + 5 = 100, but not 6.
    if (textField != _txdAT || replacement.isEmpty()) return true;
    return textField->text().size() - range.length + replacement.size() <= 100;
}

bool sendCommentController::textFieldShouldReturn(pf::TextField* textField) {
    if (textField == _txdAT) search();
    return true;
}

void sendCommentController::closeATPanel() {
    _btnSend->setHidden(false);
    _txdAT->resignFirstResponder();
    _textView->becomeFirstResponder();
    fadeMentionPanel(false);
    // Cleared so the next opening starts without the extra row that numberOfRows adds for typed
    // text.
    _txdAT->setText(QString());
}

int sendCommentController::numberOfRows(pf::TableView*, int) {
    // Text in the field adds one row after the names: 3 names and "li" give 4 rows, and row 3
    // searches the server for "li" when chosen.
    return int(_arrATSearched.size()) + (_txdAT->text().isEmpty() ? 0 : 1);
}

double sendCommentController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return GXMentionRows::kRowHeight;
}

pf::TableViewCell* sendCommentController::cellForRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    return GXMentionRows::cell(tableView, _arrATSearched, indexPath.row);
}

void sendCommentController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, false);
    // Past the last name lies the extra row, which starts a server search for the typed text. The
    // test comes first, as the index would be out of range below.
    if (indexPath.row >= _arrATSearched.size()) {
        _arrATSearched.clear();
        getATList(_txdAT->text(), true);
        return;
    }
    const QString name = _arrATSearched[indexPath.row];
    _btnSend->setHidden(false);
    _txdAT->resignFirstResponder();
    // The text takes the focus back before the name goes in, and the blank after the name parts it
    // from what is typed next.
    _textView->becomeFirstResponder();
    insertText(QStringLiteral("@%1 ").arg(name));
    fadeMentionPanel(false);
}

// ---------------------------------------------------------------------------------------------
// Place

void sendCommentController::didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& location,
                                                const pf::Coordinate&) {
    _currentCoordinate = location;
    // One fix is enough for a comment, so the first one ends the updates; the coordinate is kept
    // even if no address is found for it.
    manager->stopUpdatingLocation();
    _geocoder->reverseGeocodeLocation(
        location,
        [this](const QList<pf::Placemark>& placemarks, const QString& error) {
            if (!error.isEmpty() || placemarks.isEmpty()) return;
            const pf::Placemark& first = placemarks.first();
            // Joined without separators, with empty parts left out: "杭州市", an empty subLocality
            // and "文三路" give "杭州市文三路".
            QString address;
            for (const QString& part : {first.addressDictionary().value(QStringLiteral("City")).toString(),
                                        first.subLocality, first.thoroughfare})
                if (!part.isEmpty()) address += part;
            _strAddress = address.isEmpty() ? QString() : address;
        },
        this);
}

void sendCommentController::didFailWithError(pf::LocationManager* manager, const QString&) {
    // An invalid coordinate makes draft() set hasCoordinate to false.
    _currentCoordinate = pf::Coordinate::invalid();
    manager->stopUpdatingLocation();
}

// ---------------------------------------------------------------------------------------------
// Leaving and sending

void sendCommentController::back(pf::Control*) {
    // Back leaves in stages: an open mention panel closes first, then unsent content asks before
    // it is given up, and a screen with nothing to lose is left at once.
    if (_vATContainer->alpha() > 0) {
        closeATPanel();
        return;
    }
    if (canCommit()) {
        _textView->resignFirstResponder();
        // Marks the question on display for clickedButtonAtIndex, which leaves the screen on index
        // 0 while this flag is set.
        _alertFlag = 1;
        auto* alert = new pf::AlertView(QString(), QStringLiteral("放弃正在编辑的内容？"), this,
                                        QStringLiteral("是"), {QStringLiteral("否")});
        _alert = alert;
        alert->show();
        return;
    }
    _voice->leave();
    GXController::back();
}

void sendCommentController::clickedButtonAtIndex(pf::AlertView*, int index) {
    const int flag = _alertFlag;
    _alertFlag = 0;
    if (flag == 1 && index == 0) leave();
}

void sendCommentController::leave() {
    _voice->leave();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// Reads the screen at the moment of the call. It must come after the uploads, since recordid and
// imgid name the files already stored on the server.
CommentDraft sendCommentController::draft() const {
    CommentDraft d;
    d.module = _module;
    d.postID = _postID;
    d.commentID = _commentID;
    d.recordid = _voice->recordid();
    d.imgid = _arrImage[0].imgid();
    d.hasCoordinate = _currentCoordinate.isValid();
    d.latitude = _currentCoordinate.latitude;
    d.longitude = _currentCoordinate.longitude;
    d.shareToFeed = _btnShare->isSelected();
    d.strAddress = _strAddress;
    d.text = _textView->text();
    return d;
}

void sendCommentController::sendAudioAndImage() {
    // One send at a time: the probe, the uploads or the comment of the last tap still run.
    if (_voice->isWriting() && !_sending && _uploader->running() == 0) {
        // The note just recorded goes once its file is written.
        _voice->whenWritten(this, [this] { sendAudioAndImage(); });
        return;
    }
    if (_voice->isBusy() || _sending || _uploader->running() > 0) return;
    // Cleared before the keyboard goes, so the hide event lowers the panel fully.
    _showPanel = false;
    _textView->resignFirstResponder();
    if (!canCommit()) {
        GXTipView::showWithTitle(QStringLiteral("您还没有输入任何内容"));
        return;
    }
    // A text of exactly kMaxText passes; the size is counted the way the counter shows it.
    if (_textView->text().size() > kMaxText) {
        GXTipView::showWithTitle(QStringLiteral("评论不能超过%1字。").arg(kMaxText));
        return;
    }
    _sending = true;
    GXActivity::show(true);
    PostsService::recordInfo(this, [this](bool status, const ServiceFailure& failure) {
        GXActivity::hide(true);
        _sending = false;
        if (failure) {
            GXTipView::tipNetworkFail();
            return;
        }
        // The probe was answered but not accepted: nothing is uploaded and the content stays on
        // the screen.
        if (!status) return;
        // The comment goes out from the uploader's first callback, which is why draft() is not
        // built here.
        _uploader->start([this] { sendComment(); },
                         [](GXMediaUploader::Kind kind) {
                             GXTipView::showWithTitle(kind == GXMediaUploader::Kind::Voice
                                                          ? QStringLiteral("录音上传失败")
                                                          : QStringLiteral("图片上传失败"));
                         });
    });
}

void sendCommentController::sendComment() {
    // Checked a second time because the content may have been changed while the probe and the
    // uploads ran.
    if (!canCommit()) {
        GXTipView::showWithTitle(QStringLiteral("您还没有输入任何内容"));
        return;
    }
    GXActivity::show(true);
    PostsService::comment(
        this, draft(), [this](const PostsService::Outcome& outcome, const ServiceFailure& failure) {
            GXActivity::hide(true);
            _sending = false;
            if (outcome.accepted) {
                if (GXUserCenterModel* me = GXUserCenterModel::current()) me->numberComments += 1;
                GXTipView::showWithTitle(QStringLiteral("评论成功"));
                pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
                defaults.setObject(_btnShare->isSelected() ? QStringLiteral("1") : QStringLiteral("0"),
                                   QStringLiteral("sharetodynamic"));
                defaults.synchronize();
                // Listeners are told and the screen is popped once, however many accepted replies
                // arrive.
                if (_finished) return;
                _finished = true;
                emit commentFinished();
                if (_onCommentFinishBlock) {
                    // A copy, because the block may close this screen and destroy the member while
                    // it still runs. With a block set, leaving is up to it; otherwise the screen
                    // pops itself.
                    auto block = _onCommentFinishBlock;
                    block();
                } else if (auto* nav = navigationController()) {
                    nav->popViewController(true);
                }
                return;
            }
            // A refusal with a message shows the server's words; one without, or no envelope at
            // all, is told as a network failure. The content stays for another try.
            if (outcome.hasEnvelope && !outcome.message.isEmpty())
                GXTipView::showWithTitle(outcome.message);
            else {
                Q_UNUSED(failure);
                GXTipView::tipNetworkFail();
            }
        });
}

#include "moc_sendCommentController.cpp"
