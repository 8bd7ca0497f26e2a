#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace pf {

// The desktop's sound hardware through Qt Multimedia, in a module of its own (campus_sound) that
// SoundDevice loads the first time sound is used: Qt Multimedia and the sound server's libraries
// stay out of a process that makes no sound, and out of every start-up.
//
// The module only drives the hardware; SoundRecording, SoundPlayback and SystemSound keep their
// own bookkeeping around it.
class SoundEngine {
public:
    // A running recording of one file.
    class Recording {
    public:
        virtual ~Recording() = default;
        // Whether the recorder still runs (it has not reported a stop).
        virtual bool running() const = 0;
        // Asks the recorder to stop; it reports through the stopped callback once the file is
        // complete.
        virtual void stop() = 0;
        // The file the recorder actually wrote (it may choose another name than the one asked).
        virtual QString actualPath() const = 0;
    };

    // One file playing on the default output.
    class Playback {
    public:
        virtual ~Playback() = default;
        virtual void pause() = 0;
        virtual void resume() = 0;
        virtual void seek(double seconds) = 0;
    };

    virtual ~SoundEngine() = default;

    virtual bool hasOutput() = 0;
    // A recording into path (AAC in ADTS frames, 8000 Hz, two channels), or none without a
    // microphone or an AAC encoder. stopped(ok) runs when the recorder stops (ok) or fails; it
    // never runs after the recording is destroyed.
    virtual std::unique_ptr<Recording> record(const QString& path, std::function<void(bool ok)> stopped) = 0;
    // A playback from the given second, or none without an output device.
    virtual std::unique_ptr<Playback> play(const QString& path, double fromSeconds) = 0;
    // Plays a short sound (one effect per file, loaded once and kept for the process).
    virtual void playEffect(const QString& path) = 0;
};

}  // namespace pf

// The module's entry point: the engine of this process, created once and kept.
extern "C" {
using CampusSoundEngine = pf::SoundEngine* (*)();
}
