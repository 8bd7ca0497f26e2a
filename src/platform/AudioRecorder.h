#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pf {

// The voice recorder: records into one file for at most a given length. This build has no
// microphone: the stand-in keeps the time the recording lasted, on the application clock, and
// writes a small file that the player stand-in reads back with the same length.
class AudioRecorder final {
public:
    // Called once when the recorder stopped: after stop() or on reaching its maximum length.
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
    // Seconds recorded so far (or in the finished recording).
    double currentTime() const;
    // Removes the file.
    bool deleteRecording();

    // The length of a stand-in recording at path; -1 when the file is not one.
    static double durationOfFile(const QString& path);
    // How many recordings were started in this run (tests).
    static int startCount();

private:
    void finish(bool successfully);
    QString _path;
    Settings _settings;
    Finished _finished;
    bool _recording = false;
    qint64 _startedAt = 0;
    qint64 _stoppedAt = 0;
    Clock::TimerId _limit = 0;
};

// The voice player: plays one file; the stand-in records what it was asked to play and plays for
// the file's length on the application clock.
class AudioPlayer final {
public:
    static AudioPlayer& shared();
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
};

}  // namespace pf
