#include "platform/SoundDevice.h"

#include "platform/TestMode.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QUrl>

namespace pf {

Q_LOGGING_CATEGORY(lcSoundDevice, "campus.platform.sound")

namespace {

constexpr int kVoiceSampleRate = 8000;
constexpr int kVoiceChannels = 2;

QMediaFormat voiceFormat() {
    QMediaFormat format(QMediaFormat::FileFormat::AAC);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    return format;
}

}  // namespace

bool SoundDevice::enabled() {
    if (TestMode::isOn() || !qEnvironmentVariableIsEmpty("CAMPUS_NO_SOUND")) return false;
    // Qt's own codecs record AAC on a stock desktop, where GStreamer often has no AAC encoder. Read
    // once, when Qt Multimedia is first used (which is after this); a backend chosen by the user
    // stays.
    static const bool chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    return chosen;
}

SoundRecording::SoundRecording(const QString& path) : _path(path) {}

SoundRecording::~SoundRecording() = default;

std::unique_ptr<SoundRecording> SoundRecording::start(const QString& path) {
    if (!SoundDevice::enabled()) return nullptr;
    const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
    if (microphone.isNull()) return nullptr;
    const QMediaFormat format = voiceFormat();
    if (!format.isSupported(QMediaFormat::Encode)) {
        qCInfo(lcSoundDevice) << "no AAC encoder: the voice recorder keeps lengths only";
        return nullptr;
    }
    std::unique_ptr<SoundRecording> recording(new SoundRecording(path));
    recording->_session = std::make_unique<QMediaCaptureSession>();
    recording->_input = std::make_unique<QAudioInput>(microphone);
    recording->_recorder = std::make_unique<QMediaRecorder>();
    recording->_session->setAudioInput(recording->_input.get());
    recording->_session->setRecorder(recording->_recorder.get());
    QMediaRecorder* recorder = recording->_recorder.get();
    recorder->setMediaFormat(format);
    recorder->setAudioSampleRate(kVoiceSampleRate);
    recorder->setAudioChannelCount(kVoiceChannels);
    recorder->setOutputLocation(QUrl::fromLocalFile(path));
    SoundRecording* self = recording.get();
    QObject::connect(recorder, &QMediaRecorder::recorderStateChanged, self,
                     [self](QMediaRecorder::RecorderState state) {
                         if (state == QMediaRecorder::StoppedState) self->backendStopped(true);
                     });
    QObject::connect(recorder, &QMediaRecorder::errorOccurred, self,
                     [self](QMediaRecorder::Error, const QString& message) {
                         qCWarning(lcSoundDevice) << "recording failed:" << message;
                         self->backendStopped(false);
                     });
    recorder->record();
    if (recorder->error() != QMediaRecorder::NoError) return nullptr;
    return recording;
}

void SoundRecording::stop(std::function<void(bool)> written) {
    _written = std::move(written);
    if (!_stopped && _recorder->recorderState() != QMediaRecorder::StoppedState) {
        _recorder->stop();  // the recorder reports when the file is complete
        return;
    }
    if (!_stopped) {
        // Stopped without a word: nothing usable was written.
        _stopped = true;
        _ok = false;
    }
    report();
}

void SoundRecording::backendStopped(bool ok) {
    if (_stopped) return;
    _stopped = true;
    _ok = ok;
    if (_written) report();
}

void SoundRecording::report() {
    bool ok = _ok;
    // The backend may have chosen another file name: the recording ends up at the asked path.
    const QString actual = _recorder->actualLocation().toLocalFile();
    if (ok && !actual.isEmpty() && actual != _path) {
        QFile::remove(_path);
        ok = QFile::rename(actual, _path);
    }
    auto written = std::move(_written);
    _written = nullptr;
    if (written) written(ok);
}

SoundPlayback::SoundPlayback() = default;

SoundPlayback::~SoundPlayback() {
    if (_player) _player->stop();
}

std::unique_ptr<SoundPlayback> SoundPlayback::start(const QString& path, double fromSeconds) {
    if (!SoundDevice::enabled() || QMediaDevices::defaultAudioOutput().isNull()) return nullptr;
    std::unique_ptr<SoundPlayback> playback(new SoundPlayback());
    playback->_output = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
    playback->_player = std::make_unique<QMediaPlayer>();
    playback->_player->setAudioOutput(playback->_output.get());
    QObject::connect(playback->_player.get(), &QMediaPlayer::errorOccurred, playback.get(),
                     [](QMediaPlayer::Error, const QString& message) {
                         qCWarning(lcSoundDevice) << "playback failed:" << message;
                     });
    playback->_player->setSource(QUrl::fromLocalFile(path));
    if (fromSeconds > 0) playback->seek(fromSeconds);
    playback->_player->play();
    return playback;
}

void SoundPlayback::pause() { _player->pause(); }

void SoundPlayback::resume() { _player->play(); }

void SoundPlayback::seek(double seconds) { _player->setPosition(static_cast<qint64>(seconds * 1000)); }

}  // namespace pf
