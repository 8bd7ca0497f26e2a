/*
 * Runs a small state machine around one recorder, one player and one clock timer. tap() moves it
 * from NoNote to Recording, then Ready, then back and forth between Ready and Playing; remove()
 * returns it to NoNote. The timer's tick() rewrites the tip and ends a recording at its limit,
 * while the finish handlers of the recorder and player bring the state back to Ready. A stopped
 * recording may still be writing its file, so playback and whenWritten() callers wait for that.
 */
#include "posts/GXVoiceNote.h"

#include "platform/AudioFilePlayer.h"
#include "platform/AudioSession.h"
#include "platform/DeviceInfo.h"
#include "platform/MusicPlayer.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"

#include <QDateTime>
#include <QFile>

namespace {

constexpr qint64 kFirstTickMs = 10;
constexpr qint64 kTickMs = 1000;

bool musicIsOn() {
    using S = pf::MusicPlayer::PlaybackState;
    const S state = pf::MusicPlayer::shared().playbackState();
    // Seeking counts as playing too, so music that is being wound forward or back is also paused
    // and later resumed.
    return state == S::Playing || state == S::SeekingForward || state == S::SeekingBackward;
}

QString ruleText(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString("");
}

}  // namespace

GXVoiceNote::GXVoiceNote(Options options, QObject* parent) : QObject(parent), _options(options) {}

// The handlers are cleared before stop(), so that a finish reported by the stop does not call into
// an object that is being destroyed.
GXVoiceNote::~GXVoiceNote() {
    clearTimer();
    if (_recorder) {
        _recorder->setFinished(nullptr);
        _recorder->stop();
    }
    if (_player) {
        _player->setFinishHandler(nullptr);
        _player->stop();
    }
}

pf::AudioRecorder::Settings GXVoiceNote::recorderSettings() {
    pf::AudioRecorder::Settings settings;
    settings.format = pf::AudioRecorder::Settings::Format::MPEG4AAC;
    settings.sampleRate = 8000;
    settings.channels = 2;
    settings.bitDepth = 16;
    settings.bigEndian = false;
    settings.floatSamples = false;
    return settings;
}

bool GXVoiceNote::loadRules() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    const QVariant seconds = defaults.objectForKey(QStringLiteral("audioSeconds"));
    if (!seconds.isValid() || seconds.isNull()) {
        _recordTime = 30;
        return false;
    }
    _recordTime = seconds.toInt();
    _alertText = ruleText(defaults.objectForKey(QStringLiteral("audioAlert")));
    _introText = ruleText(defaults.objectForKey(QStringLiteral("audioIntro")));
    return true;
}

QString GXVoiceNote::buttonTitle() const {
    switch (_state) {
        case Recording:
            return QStringLiteral("点击完成");
        case Ready:
            return QStringLiteral("点击播放");
        case Playing:
            return QStringLiteral("取消播放");
        default:
            return QStringLiteral("点击录音");
    }
}

void GXVoiceNote::noteMusicPlaying() {
    if (musicIsOn()) _shouldResumeIPod = true;
}

void GXVoiceNote::pauseMusicIfNeeded() {
    if (!musicIsOn()) return;
    _shouldResumeIPod = true;
    pf::MusicPlayer::shared().pause();
}

void GXVoiceNote::resumeMusicIfNeeded() {
    if (!_shouldResumeIPod) return;
    // Clearing the flag first makes the resume happen once per pause: stopRecording() followed by
    // leave() starts the music a single time.
    _shouldResumeIPod = false;
    pf::MusicPlayer::shared().play();
}

void GXVoiceNote::tap() {
    switch (_state) {
        case NoNote:
            startRecording();
            break;
        case Recording:
            stopRecording();
            break;
        case Ready:
            // The note's file is not written yet.
            if (isWriting()) return;
            if (_player) {  // paused: go on from where it stopped
                startTimer();
                _player->play();
                _state = Playing;
                _deleteVisible = false;
            } else {
                _player = pf::AudioFilePlayer::open(_path);
                // A file that cannot be opened leaves the state at Ready and no player behind, so
                // the next tap tries again.
                if (!_player) return;
                _state = Playing;
                _player->prepareToPlay();
                _player->setNumberOfLoops(0);
                _player->setFinishHandler([this](bool) { playingFinished(); });
                _player->play();
                startTimer();
                _deleteVisible = false;
                pauseMusicIfNeeded();
            }
            break;
        case Playing:
            clearTimer();
            if (_player) _player->pause();
            _state = Ready;
            _deleteVisible = true;
            break;
    }
    emit changed();
}

void GXVoiceNote::startRecording() {
    _secondsVisible = false;
    _introVisible = true;
    _tipVisible = true;
    _path =
        QStringLiteral("%1/%2.caf")
            .arg(GXFileManager::documentPath(), QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime())
                                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    if (_recorder) {
        _recorder->setFinished(nullptr);
        _recorder->stop();
        _recorder.reset();
    }
    pf::AudioSession::shared().setCategory(pf::AudioSession::Category::PlayAndRecord);
    pauseMusicIfNeeded();
    _recorder = std::make_unique<pf::AudioRecorder>(_path, recorderSettings());
    _recorder->setFinished([this](bool) { recordingFinished(); });
    // The recorder gets one second more than the limit, so that tick() normally ends the recording
    // first. With a limit of 30 the tick count reaches 30 after about 30 seconds, while the
    // recorder would stop by itself at 31 and land in recordingFinished().
    if (!_recorder->recordForDuration(_recordTime + 1)) {
        // No recording: the path and whatever the recorder left behind go, so nothing treats
        // the failed attempt as a note.
        _recorder->setFinished(nullptr);
        _recorder.reset();
        QFile::remove(_path);
        _path.clear();
        _tipVisible = false;
        _secondsVisible = true;
        pf::AudioSession::shared().setCategory(pf::AudioSession::Category::Ambient);
        resumeMusicIfNeeded();
        emit recorderFailed();
        return;
    }
    _state = Recording;
    startTimer();
    // Counting starts at -1 because the first tick comes almost at once and raises it to 0, which
    // shows the full limit as the time left.
    _timeElapsed = -1;
    _deleteVisible = false;
    if (_options.keepScreenOnWhileRecording) pf::DeviceInfo::shared().setIdleTimerDisabled(true);
}

void GXVoiceNote::stopRecording() {
    clearTimer();
    if (_recorder) {
        // Kept until its file is written: the note plays and goes out only then (isBusy).
        _recorder->setFinished([this](bool) {
            emit changed();
            // The list is emptied before its callbacks run, so one that calls whenWritten() or
            // remove() does not change the vector being walked.
            for (auto& [context, then] : std::exchange(_waiting, {}))
                if (context) then();
        });
        _recorder->stop();
    }
    _state = Ready;
    _tip = QStringLiteral("%1秒").arg(_timeElapsed);
    _tipVisible = true;
    _introVisible = false;
    _secondsVisible = false;
    _deleteVisible = true;
    pf::AudioSession::shared().setCategory(pf::AudioSession::Category::Ambient);
    resumeMusicIfNeeded();
    pf::DeviceInfo::shared().setIdleTimerDisabled(false);
}

// Shows the recorded length, capped at the limit: with a limit of 30, a count of 12 gives "12秒"
// and a count of 30 or more gives "30秒".
void GXVoiceNote::showLength() {
    _tip = _recordTime <= _timeElapsed ? QString::asprintf("%0.0f", _recordTime) + QStringLiteral("秒")
                                       : QStringLiteral("%1秒").arg(_timeElapsed);
}

void GXVoiceNote::recordingFinished() {
    // The recorder reached its own limit.
    clearTimer();
    _recorder.reset();
    _state = Ready;
    showLength();
    _tipVisible = true;
    _introVisible = false;
    _secondsVisible = false;
    _deleteVisible = true;
    pf::AudioSession::shared().setCategory(pf::AudioSession::Category::Ambient);
    resumeMusicIfNeeded();
    pf::DeviceInfo::shared().setIdleTimerDisabled(false);
    emit changed();
}

void GXVoiceNote::playingFinished() {
    clearTimer();
    _state = Ready;
    // Playback ticks overwrote the tip with the time left but did not touch _timeElapsed, so the
    // recorded length can be shown again.
    showLength();
    _tipVisible = true;
    _introVisible = false;
    _secondsVisible = false;
    // The finished player goes later: this runs inside its own handler.
    if (_player) _player.release()->deleteLater();
    _deleteVisible = true;
    pf::AudioSession::shared().setCategory(pf::AudioSession::Category::Ambient);
    resumeMusicIfNeeded();
    emit changed();
}

void GXVoiceNote::whenWritten(const QObject* context, std::function<void()> then) {
    if (!isWriting()) {
        then();
        return;
    }
    _waiting.emplace_back(context, std::move(then));
}

void GXVoiceNote::remove() {
    clearTimer();
    _waiting.clear();
    if (_recorder && _recorder->isWriting()) {
        // Its file is still being written: it goes once it is in place.
        _recorder->setFinished([path = _path](bool) { QFile::remove(path); });
    } else if (_recorder) {
        _recorder->setFinished(nullptr);
        _recorder->stop();
        _recorder.reset();
    }
    if (_player) {
        _player->setFinishHandler(nullptr);
        _player->stop();
        _player.reset();
    }
    if (!_path.isEmpty()) QFile::remove(_path);
    _state = NoNote;
    _tipVisible = false;
    _introVisible = true;
    _secondsVisible = true;
    _path.clear();
    _deleteVisible = false;
    _recordid.clear();
    emit changed();
}

void GXVoiceNote::applicationWillResignActive() {
    // A note that is still being written is busy as well, but its state is Ready and tap() then
    // returns without doing anything.
    if (isBusy()) tap();
}

void GXVoiceNote::leave() {
    pf::AudioSession::shared().setCategory(pf::AudioSession::Category::Ambient);
    resumeMusicIfNeeded();
}

// Ticks once after 10 ms, so the countdown appears without a second's delay, and then every
// second. The repeating timer is stored before the direct tick() call because that tick can end
// the recording, and clearTimer() must then find an id to cancel.
void GXVoiceNote::startTimer() {
    clearTimer();
    _firstTick = pf::Clock::shared().schedule(
        kFirstTickMs,
        [this] {
            _firstTick = 0;
            _timer = pf::Clock::shared().repeat(
                kTickMs, [this] { tick(); }, this);
            tick();
        },
        this);
}

// An id of 0 means nothing is scheduled, so this may be called in any state and more than once.
void GXVoiceNote::clearTimer() {
    if (_firstTick) pf::Clock::shared().cancel(_firstTick);
    if (_timer) pf::Clock::shared().cancel(_timer);
    _firstTick = 0;
    _timer = 0;
}

void GXVoiceNote::tick() {
    if (_state == Recording) {
        ++_timeElapsed;
        // One is added here and taken off again for the text, so left is 1 when the tip reads 0.
        // With a limit of 30, a count of 0 gives 31 and shows 30 seconds; a count of 30 gives 1,
        // shows 0 and stops the recording.
        const float left = static_cast<float>(_recordTime) - static_cast<float>(_timeElapsed) + 1.0f;
        if (left >= 0) _tip = QString::asprintf("录音中, 剩余%.0f秒", left - 1.0f);
        if (left <= 1) {
            tap();
            // tap() has already announced the change, so the emit at the end is skipped.
            return;
        }
    } else if (_state == Playing && _player) {
        _tip = QString::asprintf("播放中, 剩余%.0f秒", _player->duration() - _player->currentTime());
    }
    emit changed();
}

#include "moc_GXVoiceNote.cpp"
