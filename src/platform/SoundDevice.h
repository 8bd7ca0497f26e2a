#pragma once

#include "platform/SoundEngine.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace pf {

// The desktop's sound hardware behind the voice recorder and the players, through Qt Multimedia in
// the sound module (SoundEngine), loaded the first time sound is used.
//
// Used only outside test mode and where the machine has the device (and, to record, an encoder of
// the voice format); everywhere else the recorder and players are stand-ins that keep lengths on
// the application clock and make no sound. The recorder and players keep their own timing either
// way: the device only adds the sound.
class SoundDevice final {
public:
    // Whether sound may be used at all (off in test mode, or with CAMPUS_NO_SOUND set). The first
    // call picks Qt's own media backend unless QT_MEDIA_BACKEND names one.
    static bool enabled();
    // The sound module's engine, loaded on the first call; null when sound is off or the module
    // is missing (the recorder and players then are stand-ins).
    static SoundEngine* engine();
};

// One voice recording into a file: AAC in ADTS frames, 8000 Hz, two channels.
class SoundRecording final : public QObject {
    Q_OBJECT
public:
    // A running recording, or none without a microphone or an AAC encoder.
    static std::unique_ptr<SoundRecording> start(const QString& path);
    ~SoundRecording() override;

    // Stops; written(ok) runs once the file is complete (ok false: nothing usable was written).
    void stop(std::function<void(bool ok)> written);

private:
    explicit SoundRecording(const QString& path);
    void backendStopped(bool ok);
    void report();

    QString _path;
    std::unique_ptr<SoundEngine::Recording> _recording;
    std::function<void(bool)> _written;
    bool _stopped = false;
    bool _ok = false;
};

// One file played on the default output.
class SoundPlayback final : public QObject {
    Q_OBJECT
public:
    // Playing from the given second, or none without an output device.
    static std::unique_ptr<SoundPlayback> start(const QString& path, double fromSeconds = 0);
    ~SoundPlayback() override;

    void pause();
    void resume();
    void seek(double seconds);

private:
    SoundPlayback();
    std::unique_ptr<SoundEngine::Playback> _playback;
};

}  // namespace pf
