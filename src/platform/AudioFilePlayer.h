#pragma once

#include "platform/Clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace pf {

class SoundPlayback;

// A player of one voice-note file, with pause, position and an end-of-playback handler. It reads
// the file's length (a stand-in recording of AudioRecorder, or AAC in ADTS frames) and advances the
// play position on the application clock, so playback, pause and the end of a note behave the same
// with or without sound; with an output device (SoundDevice) the sound plays along. Every player
// records what was asked of it.
class AudioFilePlayer final : public QObject {
    Q_OBJECT
public:
    struct Event {
        enum class Kind { Open, Play, Pause, Stop, Finish };
        Kind kind;
        QString path;
        bool operator==(const Event&) const = default;
    };

    // A player for the file, or none when it cannot be opened (missing, empty, not AAC frames).
    static std::unique_ptr<AudioFilePlayer> open(const QString& path);
    // The file's length in seconds; negative when it cannot be read.
    static double durationOfFile(const QString& path);

    ~AudioFilePlayer() override;

    bool prepareToPlay() { return true; }
    bool play();
    void pause();
    void stop();
    bool isPlaying() const { return _playing; }
    double duration() const { return _duration; }
    // Seconds from the start; stays where a pause left it.
    double currentTime() const;
    void setCurrentTime(double seconds);
    int numberOfLoops() const { return _loops; }
    void setNumberOfLoops(int loops) { _loops = loops; }
    QString path() const { return _path; }
    // Called once when playback reaches the end (the player has stopped, at position 0).
    void setFinishHandler(std::function<void(bool successfully)> handler) { _finish = std::move(handler); }

    // What every player was asked, oldest first (at most a thousand).
    static QList<Event> events();
    static void resetForTesting();

private:
    AudioFilePlayer(const QString& path, double duration);
    void scheduleEnd();

    QString _path;
    double _duration = 0;
    double _position = 0;  // seconds, at the moment playback last started or paused
    qint64 _startedAt = 0;
    bool _playing = false;
    int _loops = 0;
    Clock::TimerId _endTimer = 0;
    std::function<void(bool)> _finish;
    std::unique_ptr<SoundPlayback> _sound;
};

}  // namespace pf
