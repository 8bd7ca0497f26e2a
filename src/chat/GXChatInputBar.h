#pragma once

#include "chat/GXRecordingTipView.h"
#include "emoji/ExpressionInputView.h"
#include "platform/AudioRecorder.h"
#include "platform/Clock.h"
#include "platform/TextFieldDelegate.h"
#include "platform/View.h"

#include <QImage>

#include <functional>
#include <memory>

namespace pf {
class Button;
class ImageView;
class TextField;
}  // namespace pf

// What the input bar hands to its screen.
class GXChatInputBarDelegate {
public:
    virtual ~GXChatInputBarDelegate() = default;
    // Asked before a text goes; a screen that refuses keeps the text in the input box.
    virtual bool inputBarShouldSendText(const QString& text) { return true; }
    virtual void inputBarSendText(const QString& text) = 0;
    // A picture written to the chat cache under its key address.
    virtual void inputBarSendImage(const QString& address) = 0;
    // A voice note copied to the chat cache under its key address, with its length "mm:ss".
    virtual void inputBarSendAudio(const QString& address, const QString& duration) = 0;
};

// The chat input bar: the media button with its panel (emoji, camera, album, voice), the text field
// with the send button, and hold-to-talk in the voice mode with the recording overlay.
//
// Recording: a press starts the recorder (at most "audioSeconds" + 1 s, 31 s by default) and the
// overlay's count-down; a release within 1.5 s deletes the recording, a later one sends it; the
// count-down's end sends it while the button is still held, and the release afterwards sends
// nothing more. Sliding off the button cancels. Music that plays when a recording starts is paused
// and plays again after it, whatever its end.
class GXChatInputBar final : public pf::View,
                             public pf::TextFieldDelegate,
                             public ExpressionInputViewDelegate,
                             public GXRecordingTipViewDelegate {
    Q_OBJECT
public:
    enum MediaTag { kPanelMode = 202, kEmojiMode = 203 };

    explicit GXChatInputBar(GXChatInputBarDelegate* delegate);
    ~GXChatInputBar() override;

    // The fixed recording file (chatter.caf in the documents folder).
    static QString recordingPath();
    // Key addresses of new media, from the main host and the time in milliseconds.
    static QString pictureAddress(qint64 ms, const QSizeF& size);
    static QString audioAddress(qint64 ms);
    // The recorder's limit: "audioSeconds" as an integer + 1, or 31 s.
    static double maximumRecordingSeconds();

    // Host for the panel and the overlay (the screen's view).
    void setHost(pf::View* host) { _host = host; }

    // Actions.
    void mediaButtonClick();
    void keybordButtonClick();
    void faceButtonClick();
    void cameraButtonClick();
    void imageButtonClick();
    void recordButtonClick();
    void sendMessage();
    void clearChatInput();
    void dismissKeybord();
    void startRecord();
    void completeRecored();
    void cancelRecord();
    // A picked picture, shrunk (byte size 0: measured).
    void sendPickedImage(const QImage& image, qint64 byteSize);

    // ExpressionInputViewDelegate
    void expressionSelected(const QString& code) override;
    void expressionDeleted() override;
    // GXRecordingTipViewDelegate
    void stopRecorder() override;
    // TextFieldDelegate
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;

    pf::TextField* tfdInputbox() const { return _tfdInputbox; }
    pf::Button* btnSend() const { return _btnSend; }
    pf::Button* btnMedia() const { return _btnMedia; }
    pf::Button* btnRecord() const { return _btnRecord; }
    pf::Button* btnKeybord() const { return _btnKeybord; }
    pf::View* mediaBgView() const { return _mediaBgView; }
    pf::View* textBackground() const { return _textBackground; }
    GXRecordingTipView* recordingTipView() const { return _recordingTipView; }
    bool isRecording() const { return _recorder && _recorder->isRecording(); }
    // The music player was playing when the screen opened or a recording started: it plays again
    // after each recording and when the screen is left. Set, never cleared.
    bool shouldResumeIPod() const { return _shouldResumeIPod; }
    void setShouldResumeIPod(bool resume) { _shouldResumeIPod = resume; }
    // Back to the text mode's buttons, and the music again when it was playing.
    void resumeIPodIfNeeded();
    // Playing or seeking.
    static bool isMusicPlaying();
    bool isMinimumTimerRunning() const { return _timerRecord != 0; }
    ExpressionInputView* expressionView() const { return _expression; }
    // How high the emoji panel stands under the bar (0 without it): the screen keeps the bar above
    // it, however high the keyboard is.
    double inputPanelHeight() const { return _expression ? ExpressionInputView::kHeight : 0; }

signals:
    // The emoji panel came or went.
    void inputPanelChanged();

private:
    void dropExpression();
    void textFieldChanged();
    void setPanelShown(bool shown);
    enum class EndAction { None, Send, Delete };
    void finishRecording(bool send);
    void recorderFinished(bool written);
    void resetAfterRecording();
    void clearTimer();
    void sendRecording();
    // Stores a file a message is about to name, off the window's thread; then `stored` runs once
    // the file is in place, else the student is told. Nothing runs once the bar went.
    void storeChatFile(const QString& path, QByteArray bytes, std::function<void()> stored);

    GXChatInputBarDelegate* _delegate;
    pf::View* _host = nullptr;
    pf::Button* _btnMedia;
    pf::Button* _btnKeybord;
    pf::View* _mediaBgView;
    pf::View* _textBackground;
    pf::TextField* _tfdInputbox;
    pf::Button* _btnSend;
    pf::Button* _btnRecord;
    ExpressionInputView* _expression = nullptr;
    std::unique_ptr<pf::AudioRecorder> _recorder;
    GXRecordingTipView* _recordingTipView = nullptr;
    pf::Clock::TimerId _timerRecord = 0;
    bool _byTouchUp = true;
    EndAction _endAction = EndAction::None;
    bool _shouldResumeIPod = false;
};
