/*
 * Lets the user compose text, expressions, pictures and voice notes for a conversation, and hands
 * each finished message to the delegate. Text goes to it directly once its checks pass; a picture
 * or a recording first gets an address, is written in the background to the path derived from that
 * address, and is reported only after the write succeeded. A recording runs through shared state:
 * startRecord() clears _byTouchUp and _endAction, finishRecording() picks sending or deleting, and
 * recorderFinished() carries that out when the recorder reports. The tag of _btnMedia tells
 * whether that button toggles the media panel or closes the expression input. Both of these are
 * placed in _host, not in the bar.
 */
#include "chat/GXChatInputBar.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatKinds.h"
#include "chat/GXChatMediaSender.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageScale.h"
#include "platform/AudioRecorder.h"
#include "platform/Button.h"
#include "platform/Dispatcher.h"
#include "platform/DurableFile.h"
#include "platform/Font.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/MusicPlayer.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcChatInput, "campus.chat.input")

namespace {

// Said when a picture or a voice note cannot be stored for sending (a full disk).
constexpr char kNotStored[] = "保存失败，请检查存储空间";
// Said of a text longer than the campus keeps (%1: its bound in characters).
constexpr char kTooLong[] = "消息不能超过%1字";

// The button comes back without a frame or a superview; the caller sets the one and adds it to the
// other.
pf::Button* imageButton(const QString& normal, const QString& pressed) {
    auto* button = new pf::Button();
    button->setImage(pf::Image::named(normal));
    button->setImage(pf::Image::named(pressed), pf::Control::Highlighted);
    return button;
}

}  // namespace

// Builds the controls for a bar 320 wide. The media and keyboard buttons share one frame, and the
// record button covers the text field and the send button, so switching modes is mostly a matter
// of hiding and showing. The media panel is built here but not added as a subview;
// mediaButtonClick() attaches it to _host.
GXChatInputBar::GXChatInputBar(GXChatInputBarDelegate* delegate)
    : pf::View(QRectF(0, 0, 320, chat::kBarHeight)), _delegate(delegate) {
    setBackgroundColor(UIColorHex::hexChangeFloat(chat::kBarColor));
    _btnMedia =
        imageButton(QStringLiteral("friends_bt_option_normal"), QStringLiteral("friends_bt_option_select"));
    _btnMedia->setFrame(QRectF(4, 5, 38, 38));
    _btnMedia->setTag(kPanelMode);
    _btnMedia->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { mediaButtonClick(); });
    addSubview(_btnMedia);
    _btnKeybord = imageButton(QStringLiteral("friends_bt_keyboard_normal.png"),
                              QStringLiteral("friends_bt_keyboard_select.png"));
    _btnKeybord->setFrame(_btnMedia->frame());
    _btnKeybord->setHidden(true);
    _btnKeybord->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { keybordButtonClick(); });
    addSubview(_btnKeybord);

    // The panel is 44 high at 46 above the bar's top, which leaves a gap of 2. mediaButtonClick()
    // sets the same offsets again from the bar's current position.
    _mediaBgView = new pf::View(QRectF(6, -46, 200, 44));
    _mediaBgView->setHidden(true);
    auto* panelBackground = new pf::ImageView(pf::Image::named(QStringLiteral("friends_pop_bg")));
    panelBackground->setFrame(_mediaBgView->bounds());
    panelBackground->setBackgroundColor(QColor(0x33, 0x33, 0x33, 200));
    panelBackground->setCornerRadius(6);
    _mediaBgView->addSubview(panelBackground);
    const struct {
        const char* normal;
        const char* pressed;
        void (GXChatInputBar::*action)();
    } panel[] = {
        {"friends_ic_expression_normal", "friends_ic_expression_pressed", &GXChatInputBar::faceButtonClick},
        {"friends_ic_camera_normal", "friends_ic_camera_pressed", &GXChatInputBar::cameraButtonClick},
        {"friends_ic_picture_normal", "friends_ic_picture_pressed", &GXChatInputBar::imageButtonClick},
        {"friends_ic_record_normal", "friends_ic_record_pressed", &GXChatInputBar::recordButtonClick},
    };
    // The bound must match the entries of panel[]. The step of 51 puts the buttons at 5, 56, 107
    // and 158, so the last one ends at 195 within the panel's 200.
    for (int i = 0; i < 4; ++i) {
        auto* button =
            imageButton(QString::fromLatin1(panel[i].normal), QString::fromLatin1(panel[i].pressed));
        button->setFrame(QRectF(5 + 51 * i, 0, 37, 37));
        // Copied out because panel[] is local to the constructor, while the button's action runs
        // long after it has returned.
        const auto action = panel[i].action;
        button->addAction(pf::Control::TouchUpInside, [this, action](pf::Control*) { (this->*action)(); });
        _mediaBgView->addSubview(button);
    }

    // With the media button ending at 42, the white background spans 46 to 314. The text field
    // takes 56 to 271 of it and the send button starts at 273.5, so typed text does not run under
    // the button.
    _textBackground = new pf::View(QRectF(_btnMedia->frame().right() + 4, 7, 268, 34));
    _textBackground->setBackgroundColor(Qt::white);
    _textBackground->setCornerRadius(4);
    addSubview(_textBackground);
    _tfdInputbox = new pf::TextField(QRectF(_textBackground->frame().left() + 10, 6, 215, 36));
    _tfdInputbox->setFont(pf::Font::systemFont(16));
    _tfdInputbox->setAutocapitalization(false);
    _tfdInputbox->setAutocorrection(false);
    _tfdInputbox->setPlaceholder(QStringLiteral("请在此输入内容"));
    _tfdInputbox->setDelegate(this);
    connect(_tfdInputbox, &pf::TextField::textDidChange, this, [this] { textFieldChanged(); });
    addSubview(_tfdInputbox);
    _btnSend = new pf::Button(QRectF(273.5, 6.5, 41, 35));
    _btnSend->setTitle(QStringLiteral("发送"));
    _btnSend->setTitleColor(Qt::white);
    _btnSend->titleLabel()->setFont(pf::Font::systemFont(15));
    _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("friends_bt_send_tab_normal")));
    _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("friends_bt_send_tab_select")),
                                 pf::Control::Highlighted);
    _btnSend->setBackgroundImage(pf::Image::named(QStringLiteral("friends_bt_send_tab_no")),
                                 pf::Control::Disabled);
    _btnSend->setBackgroundColor(UIColorHex::hexChangeFloat("00a0e9"));
    _btnSend->setCornerRadius(4);
    _btnSend->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { sendMessage(); });
    // There is no text yet. textFieldChanged() and the two expression methods enable the button
    // once the text is more than blanks.
    _btnSend->setEnabled(false);
    addSubview(_btnSend);
    // Five larger on each side than the white background: 41 to 319 across and 2 to 46 down,
    // enough to cover the text field and the send button.
    _btnRecord = new pf::Button(_textBackground->frame().adjusted(-5, -5, 5, 5));
    _btnRecord->setTitle(QStringLiteral("长按录音"));
    _btnRecord->setTitleColor(UIColorHex::hexChangeFloat("666666"));
    _btnRecord->setTitleColor(UIColorHex::hexChangeFloat("666666"), pf::Control::Highlighted);
    _btnRecord->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_b1_normal")).resizable({11, 10, 11, 10}));
    _btnRecord->setBackgroundImage(
        pf::Image::named(QStringLiteral("com_bt_b1_pressed")).resizable({11, 10, 11, 10}),
        pf::Control::Highlighted);
    _btnRecord->setHidden(true);
    // Press and hold: touching down starts the recording, letting go on the button sends it, and
    // sliding off or an interrupted touch discards it.
    _btnRecord->addAction(pf::Control::TouchDown, [this](pf::Control*) { startRecord(); });
    _btnRecord->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { completeRecored(); });
    _btnRecord->addAction(pf::Control::TouchUpOutside | pf::Control::TouchCancel,
                          [this](pf::Control*) { cancelRecord(); });
    addSubview(_btnRecord);
}

// The panel is deleted by hand because it is attached to _host and not to the bar. The working
// recording goes too; notes already stored for sending have their own files.
GXChatInputBar::~GXChatInputBar() {
    clearTimer();
    QFile::remove(recordingPath());
    delete _mediaBgView;
}

// One fixed file serves every recording, so its content has to be read before the next recording
// starts. sendRecording() does that before it returns.
QString GXChatInputBar::recordingPath() {
    return GXFileManager::documentPath() + QStringLiteral("/%1.caf").arg(QStringLiteral("chatter"));
}

namespace {

// The main host as the file server's base: the configuration names it without the closing slash.
QString fileServerBase() {
    QString host = GXBuildManager::mainHost();
    if (!host.endsWith(QLatin1Char('/'))) host += QLatin1Char('/');
    return host;
}

}  // namespace

// The time in milliseconds names the picture, and "%.0f" prints it without a fraction or exponent:
// 1700000000000 with a size of 640 by 480 ends in "/picture/1700000000000.jpg&w=640&h=480". A
// double holds such a value exactly.
QString GXChatInputBar::pictureAddress(qint64 ms, const QSizeF& size) {
    return QString::asprintf("%sfileserver/file/?filePath=/picture/%.0f.jpg&w=%.0f&h=%.0f",
                             qPrintable(fileServerBase()), static_cast<double>(ms), size.width(),
                             size.height());
}

QString GXChatInputBar::audioAddress(qint64 ms) {
    return QString::asprintf("%sfileserver/file/?filePath=/audio/%.0f.caf", qPrintable(fileServerBase()),
                             static_cast<double>(ms));
}

// One second more than the stored "audioSeconds": 60 gives 61. A missing or null setting falls
// back to chat::kDefaultAudioSeconds, also plus one, and a value that does not convert to a number
// counts as 0 and gives 1.
double GXChatInputBar::maximumRecordingSeconds() {
    const QVariant value =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("audioSeconds"));
    return value.isValid() && !value.isNull() ? value.toInt() + 1 : chat::kDefaultAudioSeconds + 1;
}

// Does nothing when the panel is already in the wanted state, so callers need not check first.
void GXChatInputBar::setPanelShown(bool shown) {
    if (_mediaBgView->isHidden() == !shown) return;
    _mediaBgView->setHidden(!shown);
}

// In panel mode this toggles the panel. In emoji mode it leaves the panel alone, gives the button
// its panel images back and closes the expression input. The panel's own buttons call it first, as
// the panel is open then and the toggle closes it.
void GXChatInputBar::mediaButtonClick() {
    // Attached on first use and again if _host has changed. The frame is set on each click because
    // the bar may have moved since the last one.
    if (_host && _mediaBgView->superview() != _host) _host->addSubview(_mediaBgView);
    _mediaBgView->setFrame(QRectF(6, frame().top() - 46, 200, 44));
    if (_btnMedia->tag() == kPanelMode) {
        // Passing the current hidden state as the wanted shown state is what makes this a toggle.
        setPanelShown(_mediaBgView->isHidden());
        if (!_mediaBgView->isHidden() && _host) _host->bringSubviewToFront(_mediaBgView);
        return;
    }
    _btnMedia->setTag(kPanelMode);
    _btnMedia->setImage(pf::Image::named(QStringLiteral("friends_bt_option_normal")));
    _btnMedia->setImage(pf::Image::named(QStringLiteral("friends_bt_option_select")),
                        pf::Control::Highlighted);
    dropExpression();
}

// The pointer is cleared before the signal goes out, so a listener already finds the bar without
// an expression input, and the next faceButtonClick() creates a new one. deleteLater() leaves the
// view alive until control is back in the event loop.
void GXChatInputBar::dropExpression() {
    if (!_expression) return;
    _expression->deleteLater();
    _expression = nullptr;
    emit inputPanelChanged();
}

// Undoes recordButtonClick(): the record button goes away and uncovers the text field and the send
// button.
void GXChatInputBar::keybordButtonClick() {
    _btnMedia->setHidden(false);
    _btnRecord->setHidden(true);
    _btnKeybord->setHidden(true);
    _tfdInputbox->setHidden(false);
    _btnSend->setHidden(false);
}

// mediaButtonClick() has to run before the tag becomes kEmojiMode; after it, the call would take
// its other branch and drop the expression input instead of closing the panel.
void GXChatInputBar::faceButtonClick() {
    mediaButtonClick();
    if (!_expression) {
        _expression = new ExpressionInputView(this);
        if (_host) {
            _host->addSubview(_expression);
            _expression->setFrame(QRectF(0, _host->bounds().height() - ExpressionInputView::kHeight,
                                         _host->bounds().width(), ExpressionInputView::kHeight));
        }
        emit inputPanelChanged();
    }
    _btnMedia->setTag(kEmojiMode);
    _btnMedia->setImage(pf::Image::named(QStringLiteral("friends_bt_keyboard_normal")));
    _btnMedia->setImage(pf::Image::named(QStringLiteral("friends_bt_keyboard_select")),
                        pf::Control::Highlighted);
    _tfdInputbox->becomeFirstResponder();
    _btnRecord->setHidden(true);
}

// Appends the code at the end of the text, wherever the cursor is, and sets the send button
// itself.
void GXChatInputBar::expressionSelected(const QString& code) {
    _tfdInputbox->setText(_tfdInputbox->text() + code);
    _btnSend->setEnabled(!GXChatKinds::shared().isBlank(_tfdInputbox->text()));
}

// Removes a whole bracketed code at the end, otherwise one character. "hi[smile]" has 9 characters
// with '[' at 2, so 7 are chopped and "hi" is left; a further call leaves "h". A closing ']'
// without any '[' counts as a single character, and an empty text stays empty.
void GXChatInputBar::expressionDeleted() {
    QString text = _tfdInputbox->text();
    const qsizetype open = text.endsWith(QLatin1Char(']')) ? text.lastIndexOf(QLatin1Char('[')) : -1;
    text.chop(open >= 0 ? text.size() - open : std::min<qsizetype>(1, text.size()));
    _tfdInputbox->setText(text);
    _btnSend->setEnabled(!GXChatKinds::shared().isBlank(text));
}

void GXChatInputBar::cameraButtonClick() {
    mediaButtonClick();
    if (!pf::ImagePicker::shared().isSourceTypeAvailable(pf::ImageSourceType::Camera)) {
        GXTipView::showWithTitle(QStringLiteral("该设备无法拍照"));
        return;
    }
    // The pick is answered later, when the bar may be gone; the guarded pointer is then null and
    // the picture is dropped.
    QPointer<GXChatInputBar> self(this);
    pf::ImagePicker::shared().pickImage(
        pf::ImageSourceType::Camera,
        [self](std::optional<pf::PickedImage> picked) {
            if (self && picked && !picked->image.isNull())
                self->sendPickedImage(picked->image, picked->byteSize);
        },
        this);
}

void GXChatInputBar::imageButtonClick() {
    mediaButtonClick();
    QPointer<GXChatInputBar> self(this);
    pf::ImagePicker::shared().pickImage(
        pf::ImageSourceType::PhotoLibrary,
        [self](std::optional<pf::PickedImage> picked) {
            // A pick without a picture sends nothing.
            if (self && picked && !picked->image.isNull())
                self->sendPickedImage(picked->image, picked->byteSize);
        },
        this);
}

// Writes the bytes in the background and calls stored afterwards, only if the write succeeded. On
// failure the user gets a tip and the delegate hears nothing. An empty path counts as a failure.
void GXChatInputBar::storeChatFile(const QString& path, QByteArray bytes, std::function<void()> stored) {
    // A message is sent only with its file in place: one the disk did not take is not sent.
    struct Outcome {
        bool written = false;
        QString error;
    };
    // Shared by both closures: the background one fills it in, and the completion reads it once
    // the write is over.
    auto outcome = std::make_shared<Outcome>();
    pf::Dispatcher::background(
        [path, bytes = std::move(bytes), outcome] {
            outcome->written = !path.isEmpty() && pf::DurableFile::replace(path, bytes, {}, &outcome->error);
        },
        [outcome, stored = std::move(stored)] {
            if (outcome->written) {
                stored();
                return;
            }
            qCWarning(lcChatInput).noquote() << "chat file not stored, nothing sent:" << outcome->error;
            GXTipView::showWithTitle(QString::fromUtf8(kNotStored));
        },
        this);
}

// The size is taken after scaling, so the w and h in the address describe the picture actually
// stored. The file path is derived from that same address, which ties the stored file to the
// address the delegate gets.
void GXChatInputBar::sendPickedImage(const QImage& image, qint64 byteSize) {
    const pf::Image shrunk = UIImageScale::scaledImageInNSSS(pf::Image(image), byteSize);
    const QSizeF size = shrunk.size();
    const QString address = pictureAddress(pf::Clock::shared().wallTime(), size);
    const QString path = GXFileManager::chatFilePathForURL(QUrl(address));
    storeChatFile(path, shrunk.jpegData(0.3), [this, address] {
        if (_delegate) _delegate->inputBarSendImage(address);
    });
}

// Puts the record button over the text field and offers the keyboard button as the way back. The
// text field gives up focus, since nothing can be typed while it is covered.
void GXChatInputBar::recordButtonClick() {
    mediaButtonClick();
    _btnMedia->setHidden(true);
    _btnKeybord->setHidden(false);
    _btnRecord->setTitle(QStringLiteral("长按录音"));
    _btnRecord->setHidden(false);
    if (_tfdInputbox->isFirstResponder()) _tfdInputbox->resignFirstResponder();
}

void GXChatInputBar::textFieldChanged() {
    _btnSend->setEnabled(!GXChatKinds::shared().isBlank(_tfdInputbox->text()));
    setPanelShown(false);
}

void GXChatInputBar::textFieldDidBeginEditing(pf::TextField*) { setPanelShown(false); }

bool GXChatInputBar::textFieldShouldReturn(pf::TextField*) {
    sendMessage();
    return true;
}

// The return key arrives here too, even while the send button is disabled, so the blank check is
// needed here as well. When the text is too long or the delegate declines it, the method returns
// before clearing and the user keeps what was typed.
void GXChatInputBar::sendMessage() {
    const QString text = _tfdInputbox->text();
    // A text is one of the kinds the campus takes (GXChatKinds): nothing but blanks is none, and
    // one past the bound is said so, before anything is sent, and stays to be shortened.
    const GXChatKinds& kinds = GXChatKinds::shared();
    if (kinds.isBlank(text)) return;
    if (GXChatKinds::characters(text) > kinds.textLimit()) {
        GXTipView::showWithTitle(QString::fromUtf8(kTooLong).arg(kinds.textLimit()));
        return;
    }
    if (_delegate && !_delegate->inputBarShouldSendText(text)) return;
    _btnSend->setEnabled(false);
    if (_delegate) _delegate->inputBarSendText(text);
    clearChatInput();
}

void GXChatInputBar::clearChatInput() { _tfdInputbox->setText({}); }

// The panel is closed through mediaButtonClick(), and only when it is showing, because a toggle on
// a hidden panel would open it.
void GXChatInputBar::dismissKeybord() {
    dropExpression();
    _tfdInputbox->resignFirstResponder();
    if (!_mediaBgView->isHidden()) mediaButtonClick();
}

// Pauses playing music, prepares a recorder if there is none and starts it with the maximum
// length. When the start fails the recorder is released, so letting go of the button finds none
// and finishRecording() just resets the bar.
void GXChatInputBar::startRecord() {
    // The last recording is still being written to its file.
    if (_recorder && _recorder->isWriting()) return;
    pf::MusicPlayer& music = pf::MusicPlayer::shared();
    if (isMusicPlaying()) {
        _shouldResumeIPod = true;
        music.pause();
    }
    // Cleared before recording starts: recorderFinished() takes a false _byTouchUp to mean that
    // the recorder stopped by itself.
    _byTouchUp = false;
    _endAction = EndAction::None;
    if (!_recorder) {
        auto recorder = std::make_unique<pf::AudioRecorder>(recordingPath());
        QDir().mkpath(GXFileManager::documentPath());
        recorder->setFinished([this](bool written) { recorderFinished(written); });
        _recorder = std::move(recorder);
    }
    _btnRecord->setTitle(QStringLiteral("松开发送"));
    if (!_recordingTipView) {
        _recordingTipView = new GXRecordingTipView();
        _recordingTipView->setDelegate(this);
    }
    _recordingTipView->show(_host ? _host : this);
    if (!_recorder->recordForDuration(maximumRecordingSeconds())) {
        // No recorder: nothing is recorded and nothing is sent.
        _recorder.reset();
        _recordingTipView->hide();
        return;
    }
    clearTimer();
    // While this timer is pending the note is too short to send. When it fires, clearTimer() sets
    // _timerRecord to 0, which finishRecording() reads as long enough.
    _timerRecord = pf::Clock::shared().schedule(
        static_cast<qint64>(chat::kFirstRecordingMs), [this] { clearTimer(); }, this);
}

// Seeking in either direction counts as playing, so music being wound is paused for the recording
// as well.
bool GXChatInputBar::isMusicPlaying() {
    using State = pf::MusicPlayer::PlaybackState;
    const State state = pf::MusicPlayer::shared().playbackState();
    return state == State::Playing || state == State::SeekingForward || state == State::SeekingBackward;
}

void GXChatInputBar::resumeIPodIfNeeded() {
    _btnMedia->setHidden(false);
    _btnKeybord->setHidden(true);
    if (_shouldResumeIPod) pf::MusicPlayer::shared().play();
}

// Zero means that no timer is pending, so calling this repeatedly is harmless.
void GXChatInputBar::clearTimer() {
    if (_timerRecord) pf::Clock::shared().cancel(_timerRecord);
    _timerRecord = 0;
}

// Must run while _recorder is still held, as the length comes from it; recorderFinished()
// therefore calls this before letting it go. The recording is read whole into memory here, so the
// background write does not depend on the working file, which the next recording reuses.
void GXChatInputBar::sendRecording() {
    const double seconds = _recorder ? _recorder->currentTime() : 0;
    const QString address = audioAddress(pf::Clock::shared().wallTime());
    const QString target = GXFileManager::chatFilePathForURL(QUrl(address));
    QFile recording(recordingPath());
    if (!recording.open(QIODevice::ReadOnly)) {
        qCWarning(lcChatInput) << "the recording does not read:" << recording.errorString();
        GXTipView::showWithTitle(QString::fromUtf8(kNotStored));
        return;
    }
    storeChatFile(target, recording.readAll(), [this, address, seconds] {
        if (_delegate)
            _delegate->inputBarSendAudio(
                address, GXChatMediaSender::durationText(seconds, GXChatMediaSender::audioSecondsCap()));
    });
}

// Both flags are set before stop(), since the finish report may come from within that call and
// reads them. A recorder that exists but is no longer recording is still writing its file; nothing
// is done for it here because its report will reset the bar.
void GXChatInputBar::finishRecording(bool send) {
    if (_recordingTipView) _recordingTipView->hide();
    _byTouchUp = true;
    if (_recorder && _recorder->isRecording()) {
        // Shorter than the minimum: deleted. The recorder's finish report (at once, or when the
        // file is written) sends or deletes.
        _endAction = send && !_timerRecord ? EndAction::Send : EndAction::Delete;
        _recorder->stop();
    } else if (!_recorder) {
        // No recording (it could not start, or its maximum already ended it): the bar only resets.
        resetAfterRecording();
    }
    // Only now, because the choice above depends on whether the timer was still pending.
    clearTimer();
}

void GXChatInputBar::completeRecored() { finishRecording(true); }

void GXChatInputBar::cancelRecord() { finishRecording(false); }

void GXChatInputBar::stopRecorder() { completeRecored(); }

// Hiding the record button uncovers the text field, so the bar is back in text mode after each
// recording, whether it was sent or deleted.
void GXChatInputBar::resetAfterRecording() {
    _btnRecord->setHidden(true);
    resumeIPodIfNeeded();
}

// Runs once the recorder has ended, through finishRecording() or at its own limit. It sends the
// note or deletes it, then resets the bar and releases the recorder. Since _recorder is empty
// afterwards, a button still held at the limit can be let go later without sending the note twice.
void GXChatInputBar::recorderFinished(bool written) {
    if (!_byTouchUp) {
        // The recorder's own limit while the button is still held: the note goes as it is.
        if (_recordingTipView) _recordingTipView->hide();
        _byTouchUp = true;
        _endAction = EndAction::Send;
        qCInfo(lcChatInput) << "record:" << (_recorder ? _recorder->currentTime() : 0.0);
    }
    // A file the device could not write is never sent: a note meant to go is told lost.
    if (_endAction == EndAction::Send && written) {
        sendRecording();
    } else {
        if (_endAction == EndAction::Send) {
            qCWarning(lcChatInput) << "the recording was not written";
            GXTipView::showWithTitle(QString::fromUtf8(kNotStored));
        }
        if (_recorder) _recorder->deleteRecording();
    }
    _endAction = EndAction::None;
    clearTimer();
    resetAfterRecording();
    // Released on the next turn (it is still reporting); the next recording gets a new one.
    std::shared_ptr<pf::AudioRecorder> finished(std::move(_recorder));
    // The callback is empty on purpose: its capture keeps the recorder alive until the callback is
    // discarded, so the recorder is not destroyed inside its own report.
    pf::Clock::shared().schedule(
        0, [finished] {}, this);
}

#include "moc_GXChatInputBar.cpp"
