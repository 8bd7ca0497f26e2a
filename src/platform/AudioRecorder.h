#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf {

class SoundPlayback;
class SoundRecording;

// The voice recorder: records into one file for at most a given length, timed on the application
// clock. With a microphone and an AAC encoder (SoundDevice) the file holds the sound, AAC in ADTS
// frames at 8000 Hz; otherwise (tests, machines without one) the stand-in writes a small file that
// keeps only the length, which the player stand-ins read back.
class AudioRecorder final {
public:
    // Called once when the recorder stopped and its file is complete: after stop() or on reaching
    // its maximum length, always later, on the main thread, once the file is written (the stand-in
    // writes it off the window's thread; a sound recording is written by the device). A recorder
    // destroyed before then hears nothing.
    using Finished = std::function<void(bool successfully)>;

    // What the recorder is asked to record: format, rate, channels and the linear-PCM keys.
    struct Settings {
        enum class Format { LinearPCM, MPEG4AAC };
        Format format = Format::MPEG4AAC;
        double sampleRate = 8000;
        int channels = 2;
        int bitDepth = 16;
        bool bigEndian = false;
        bool floatSamples = false;
        bool operator==(const Settings&) const = default;
    };

    explicit AudioRecorder(QString path);
    AudioRecorder(QString path, Settings settings);
    Settings settings() const { return _settings; }
    // Tests: the next `count` recorders refuse to start (a missing microphone or a denied one).
    static void failNextStartsForTesting(int count);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    QString path() const { return _path; }
    void setFinished(Finished finished) { _finished = std::move(finished); }
    // Starts recording for at most maxSeconds; false when the file cannot be written.
    bool recordForDuration(double maxSeconds);
    void stop();
    bool isRecording() const { return _recording; }
    // Stopped, and the file not complete yet.
    bool isWriting() const { return _writing; }
    // Seconds recorded so far (or in the finished recording).
    double currentTime() const;
    // Removes the file.
    bool deleteRecording();

    // The length of a stand-in recording at path; -1 when the file is not one (AudioFilePlayer
    // also reads the length of a sound recording).
    static double durationOfFile(const QString& path);
    // How many recordings were started in this run (tests).
    static int startCount();

private:
    void finish(bool successfully);
    void report(bool successfully);
    QString _path;
    Settings _settings;
    Finished _finished;
    std::unique_ptr<SoundRecording> _sound;
    bool _recording = false;
    bool _writing = false;
    qint64 _startedAt = 0;
    qint64 _stoppedAt = 0;
    Clock::TimerId _limit = 0;
    // What a write finishing off the window's thread finds: expired once the recorder went.
    std::shared_ptr<AudioRecorder*> _self;
};

// The voice player: plays one file for its length on the application clock and records what it
// was asked to play; with an output device (SoundDevice) the sound plays along.
class AudioPlayer final {
public:
    static AudioPlayer& shared();
    ~AudioPlayer();
    // False when the file is not a recording.
    bool play(const QString& path);
    void stop();
    bool isPlaying() const { return _playing; }
    QString currentPath() const { return _path; }
    QStringList played() const { return _played; }
    void resetForTesting();

private:
    bool _playing = false;
    QString _path;
    QStringList _played;
    Clock::TimerId _end = 0;
    std::unique_ptr<SoundPlayback> _sound;
};

}  // namespace pf
