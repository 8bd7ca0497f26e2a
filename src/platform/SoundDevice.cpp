#include "platform/SoundDevice.h"

#include "platform/Bundle.h"
#include "platform/TestMode.h"

#include <QFile>
#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcSoundDevice, "campus.platform.sound")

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

SoundEngine* SoundDevice::engine() {
    if (!enabled()) return nullptr;
    static SoundEngine* const found = []() -> SoundEngine* {
        auto create = reinterpret_cast<CampusSoundEngine>(
            Bundle::resolveInModule(QStringLiteral("campus_sound"), "campus_sound_engine"));
        if (create) return create();
        qCInfo(lcSoundDevice) << "no sound module: the recorder and players make no sound";
        return nullptr;
    }();
    return found;
}

SoundRecording::SoundRecording(const QString& path) : _path(path) {}

SoundRecording::~SoundRecording() = default;

std::unique_ptr<SoundRecording> SoundRecording::start(const QString& path) {
    SoundEngine* engine = SoundDevice::engine();
    if (!engine) return nullptr;
    std::unique_ptr<SoundRecording> recording(new SoundRecording(path));
    SoundRecording* self = recording.get();
    recording->_recording = engine->record(path, [self](bool ok) { self->backendStopped(ok); });
    if (!recording->_recording) return nullptr;
    return recording;
}

void SoundRecording::stop(std::function<void(bool)> written) {
    _written = std::move(written);
    if (!_stopped && _recording->running()) {
        _recording->stop();  // the recorder reports when the file is complete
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
    const QString actual = _recording->actualPath();
    if (ok && !actual.isEmpty() && actual != _path) {
        QFile::remove(_path);
        ok = QFile::rename(actual, _path);
    }
    auto written = std::move(_written);
    _written = nullptr;
    if (written) written(ok);
}

SoundPlayback::SoundPlayback() = default;

SoundPlayback::~SoundPlayback() = default;

std::unique_ptr<SoundPlayback> SoundPlayback::start(const QString& path, double fromSeconds) {
    SoundEngine* engine = SoundDevice::engine();
    if (!engine) return nullptr;
    std::unique_ptr<SoundEngine::Playback> sound = engine->play(path, fromSeconds);
    if (!sound) return nullptr;
    std::unique_ptr<SoundPlayback> playback(new SoundPlayback());
    playback->_playback = std::move(sound);
    return playback;
}

void SoundPlayback::pause() { _playback->pause(); }

void SoundPlayback::resume() { _playback->resume(); }

void SoundPlayback::seek(double seconds) { _playback->seek(seconds); }

}  // namespace pf

#include "moc_SoundDevice.cpp"
