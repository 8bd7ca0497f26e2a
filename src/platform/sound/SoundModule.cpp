// The sound module: the desktop's microphone and speakers through Qt Multimedia, loaded by
// SoundDevice the first time sound is used (see platform/SoundEngine.h).
#include "platform/SoundEngine.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QSoundEffect>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcSoundModule, "campus.platform.sound")

constexpr int kVoiceSampleRate = 8000;
constexpr int kVoiceChannels = 2;

// Names the codec as well as the container, so the encoder check in record() covers both.
QMediaFormat voiceFormat() {
    QMediaFormat format(QMediaFormat::FileFormat::AAC);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    return format;
}

// The recorder's signals are tied to this object: none arrives once the recording is destroyed.
class MultimediaRecording final : public QObject, public pf::SoundEngine::Recording {
public:
    // Anything but stopped counts as running, a paused recorder included.
    bool running() const override { return _recorder.recorderState() != QMediaRecorder::StoppedState; }
    // Only asks for the end; the caller learns of it through the `stopped` callback, when the
    // recorder's state changes.
    void stop() override { _recorder.stop(); }
    // Qt may write to another location than the one requested, for instance with an extension
    // added, so the recorder is asked.
    QString actualPath() const override { return _recorder.actualLocation().toLocalFile(); }

    // Members are destroyed in reverse order: the recorder, then the input, and last the session
    // they are attached to.
    QMediaCaptureSession _session;
    std::unique_ptr<QAudioInput> _input;
    QMediaRecorder _recorder;
};

class MultimediaPlayback final : public pf::SoundEngine::Playback {
public:
    ~MultimediaPlayback() override { _player.stop(); }
    void pause() override { _player.pause(); }
    void resume() override { _player.play(); }
    // The player counts whole milliseconds and the cast cuts off the rest: 1.2345 seconds becomes
    // 1234.
    void seek(double seconds) override { _player.setPosition(static_cast<qint64>(seconds * 1000)); }

    // Declared before the player, so it is destroyed after it and the player does not outlive its
    // output. The default device is read when the playback is made.
    QAudioOutput _output{QMediaDevices::defaultAudioOutput()};
    QMediaPlayer _player;
};

class MultimediaEngine final : public pf::SoundEngine {
public:
    bool hasOutput() override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    // Gives null without a microphone, without an AAC encoder, or when the recorder reports an
    // error right at the start.
    std::unique_ptr<Recording> record(const QString& path, std::function<void(bool)> stopped) override {
        const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
        if (microphone.isNull()) return nullptr;
        const QMediaFormat format = voiceFormat();
        if (!format.isSupported(QMediaFormat::Encode)) {
            qCInfo(lcSoundModule) << "no AAC encoder: the voice recorder keeps lengths only";
            return nullptr;
        }
        auto recording = std::make_unique<MultimediaRecording>();
        recording->_input = std::make_unique<QAudioInput>(microphone);
        // The session takes plain pointers and owns neither object; the recording keeps both alive
        // for as long as the session.
        recording->_session.setAudioInput(recording->_input.get());
        recording->_session.setRecorder(&recording->_recorder);
        QMediaRecorder* recorder = &recording->_recorder;
        recorder->setMediaFormat(format);
        recorder->setAudioSampleRate(kVoiceSampleRate);
        recorder->setAudioChannelCount(kVoiceChannels);
        recorder->setOutputLocation(QUrl::fromLocalFile(path));
        // Both signals are connected before record(), so a change or an error during the start is
        // heard too.
        QObject::connect(recorder, &QMediaRecorder::recorderStateChanged, recording.get(),
                         [stopped](QMediaRecorder::RecorderState state) {
                             // The signal also reports recording and paused; only the stopped
                             // state ends the recording for the caller.
                             if (state == QMediaRecorder::StoppedState) stopped(true);
                         });
        QObject::connect(recorder, &QMediaRecorder::errorOccurred, recording.get(),
                         [stopped](QMediaRecorder::Error, const QString& message) {
                             qCWarning(lcSoundModule) << "recording failed:" << message;
                             stopped(false);
                         });
        recorder->record();
        // Catches a start that fails at once and drops the recording. Later errors reach the
        // caller only as stopped(false).
        if (recorder->error() != QMediaRecorder::NoError) return nullptr;
        return recording;
    }

    std::unique_ptr<Playback> play(const QString& path, double fromSeconds) override {
        if (!hasOutput()) return nullptr;
        auto playback = std::make_unique<MultimediaPlayback>();
        playback->_player.setAudioOutput(&playback->_output);
        // Playback errors are only logged: the caller is not told and keeps its playback object.
        QObject::connect(&playback->_player, &QMediaPlayer::errorOccurred, &playback->_player,
                         [](QMediaPlayer::Error, const QString& message) {
                             qCWarning(lcSoundModule) << "playback failed:" << message;
                         });
        playback->_player.setSource(QUrl::fromLocalFile(path));
        // Zero or a negative start plays from the beginning.
        if (fromSeconds > 0) playback->seek(fromSeconds);
        playback->_player.play();
        return playback;
    }

    void playEffect(const QString& path) override {
        // For a new path the lookup inserts a null entry, and the reference lets the new effect be
        // stored straight into it. Later calls for that path reuse the effect, so its source is
        // set once.
        QSoundEffect*& effect = _effects[path];
        if (!effect) {
            // The application object is the parent and deletes the effects; the hash only refers
            // to them.
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
    }

private:
    QHash<QString, QSoundEffect*> _effects;
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up in the loaded module.
// Repeated calls return the same engine, so a caller must not delete it.
extern "C" Q_DECL_EXPORT pf::SoundEngine* campus_sound_engine() {
    static MultimediaEngine* engine = new MultimediaEngine();  // lives for the whole process
    return engine;
}
