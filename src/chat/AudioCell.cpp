/*
 * Shows a voice message as a button that plays it and drives the upload of a stored note. Playing
 * takes the file from the chat cache or downloads it there first, with a spinner meanwhile.
 * refresh() maps the message's send state to the cell's status, and for a note not yet uploaded it
 * starts the upload through btnClicked().
 */
#include "chat/AudioCell.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatServices.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AudioRecorder.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "services/GXFileManager.h"

#include <QPointer>
#include <QUrl>

#include <cmath>

AudioCell::AudioCell(const QString& reuseIdentifier) : GXChatCell(reuseIdentifier) {
    _btnAudio = new pf::Button();
    _btnAudio->setImage(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    _btnAudio->setImage(pf::Image::named(QStringLiteral("com_bt_horn_1")), pf::Control::Highlighted);
    _btnAudio->setTitleColor(Qt::black);
    _btnAudio->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { play(); });
    _ctnContent->addSubview(_btnAudio);
    _activity = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::White);
    _activity->setHidesWhenStopped(true);
    _ctnContent->addSubview(_activity);
}

double AudioCell::rowHeight() {
    return pf::Font::lineHeight(pf::Font::systemFont(chat::kCapsuleFontSize)) + 80;
}

void AudioCell::play() {
    const QUrl url(_msg.m_msgContent);
    const QString local = GXFileManager::chatFilePathForURL(url);
    if (GXFileManager::isChatFileExist(url)) {
        pf::AudioPlayer::shared().play(local);
        return;
    }
    _activity->startAnimating();
    // The download can end after the cell is gone, so the callback goes through a guarded pointer.
    // An empty path means there is no file to play, and only the spinner stops.
    QPointer<AudioCell> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::Chat, this, [self](const QString& path) {
        if (!self) return;
        self->_activity->stopAnimating();
        if (!path.isEmpty()) pf::AudioPlayer::shared().play(path);
    });
}

void AudioCell::stopPlayer() {
    const QString local = GXFileManager::chatFilePathForURL(QUrl(_msg.m_msgContent));
    // The player is shared, so it is stopped only while it plays this message's file; a note
    // started from another cell goes on.
    if (pf::AudioPlayer::shared().currentPath() == local) pf::AudioPlayer::shared().stop();
}

void AudioCell::refresh() {
    GXChatCell::refresh();
    // The cell may have been showing another message whose download left the spinner running.
    _activity->stopAnimating();
    _btnAudio->setTitle(_msg.m_audioDuration);
    switch (_msg.m_needUpload) {
        case ChatMsg::kSent:
            setCellStatus(Done);
            break;
        case ChatMsg::kMediaStored:
            // A note that is stored but not uploaded starts by itself when its row is shown, with
            // no tap.
            btnClicked();
            break;
        case ChatMsg::kUploading:
            setCellStatus(Sending);
            break;
        case ChatMsg::kSendFailed:
        case ChatMsg::kUploadFailed:
            setCellStatus(Failed);
            break;
        default:
            break;
    }
    setNeedsLayout();
}

void AudioCell::btnClicked() {
    const int state = _msg.m_needUpload;
    // Sent notes and those on their way are left alone, so repeated calls do not start a second
    // send. Stored and failed notes pass.
    if (state == ChatMsg::kSent || state == ChatMsg::kUploading || state == ChatMsg::kTextSending) return;
    if (GXChatMediaSender* media = GXChatServices::shared().media) {
        // The status turns to Sending only if the sender accepts the row.
        if (media->start(_msg.rowId)) setCellStatus(Sending);
    }
}

void AudioCell::layoutSubviews() {
    GXChatCell::layoutSubviews();
    // The spinner is the last view the constructor makes, so once it exists the button does too.
    if (!_activity) return;
    _btnAudio->setFrame(QRectF(_ismine ? 11 : 16, 11, chat::kVoiceButtonWidth, chat::kVoiceButtonHeight));
    const QRectF frame = _ivHead->frame().adjusted(-4, -4, 4, 4);
    const double width = 117;
    // The bubble sits 5 points beside the head frame widened by 4. A head starting at 255 puts an
    // own bubble at 251 - 5 - 117 = 129; one ending at 61 puts the other side's at 65 + 5 = 70.
    _ctnContent->setFrame(QRectF(_ismine ? frame.left() - 5 - width : frame.right() + 5,
                                 _ctnTimeName->frame().bottom() + 3, width, 52));
    _activity->setFrame(QRectF(_btnAudio->frame().left() + 1, 15, 20, 20));
    placeMarks(4.5);
}

#include "moc_AudioCell.cpp"
