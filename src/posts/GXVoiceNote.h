#pragma once

#include "platform/AudioRecorder.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pf {
class AudioFilePlayer;
}

// The voice note of a composer: records one note into the documents folder, plays it back with
// pause and resume, and deletes it. One button drives it; every change of what the panel shows
// is announced by changed(). Ticks come from the application clock, once a second.
class GXVoiceNote final : public QObject {
    Q_OBJECT
public:
    enum State { NoNote = 0, Recording = 1, Ready = 2, Playing = 3 };
    // How the two composers differ: the post composer keeps the screen lit while recording; the
    // comment composer only turns the idle timer back on when a recording ends.
    struct Options {
        bool keepScreenOnWhileRecording = true;
    };

    explicit GXVoiceNote(Options options, QObject* parent = nullptr);
    ~GXVoiceNote() override;

    // The recorder's settings: AAC, 8000 Hz, 2 channels, 16-bit little-endian integer samples.
    static pf::AudioRecorder::Settings recorderSettings();
    // The limit and the two rule texts from the voice rules in user defaults; false when none are
    // stored (the limit is 30 s and the built-in texts stay).
    bool loadRules();
    double recordTime() const { return _recordTime; }
    QString alertText() const { return _alertText; }
    QString introText() const { return _introText; }

    // The voice button.
    void tap();
    // The delete button.
    void remove();
    // The application is leaving the foreground: a recording stops, a playback pauses.
    void applicationWillResignActive();
    // Leaving the composer: the audio session back to ambient and the music resumed when paused.
    void leave();

    State state() const { return _state; }
    bool isRecording() const { return _state == Recording; }
    bool isPlaying() const { return _state == Playing; }
    // The recording stopped and its file is still being written.
    bool isWriting() const { return _recorder && _recorder->isWriting(); }
    bool isBusy() const { return isRecording() || isPlaying() || isWriting(); }
    // Runs then once the note's file is written (at once when none is being written), unless
    // context went first or the note was deleted meanwhile.
    void whenWritten(const QObject* context, std::function<void()> then);
    QString recorderFilePath() const { return _path; }
    bool hasNote() const { return !_path.isEmpty(); }
    QString recordid() const { return _recordid; }
    void setRecordid(const QString& id) { _recordid = id; }
    int timeElapsed() const { return _timeElapsed; }

    // What the panel shows.
    QString buttonTitle() const;
    QString tipText() const { return _tip; }
    bool tipVisible() const { return _tipVisible; }
    bool deleteVisible() const { return _deleteVisible; }
    bool introVisible() const { return _introVisible; }
    bool secondsVisible() const { return _secondsVisible; }
    bool shouldResumeIPod() const { return _shouldResumeIPod; }
    // Remembers to resume the music player when it is playing now (the composer's view loads).
    void noteMusicPlaying();

signals:
    void changed();
    // The recorder could not be made: the composer shows "错误" / "无法录音！".
    void recorderFailed();

private:
    void startRecording();
    void stopRecording();
    void recordingFinished();
    void playingFinished();
    void startTimer();
    void clearTimer();
    void tick();
    void pauseMusicIfNeeded();
    void resumeMusicIfNeeded();
    void showLength();

    Options _options;
    State _state = NoNote;
    std::unique_ptr<pf::AudioRecorder> _recorder;
    // What waits for the note's file (whenWritten).
    std::vector<std::pair<QPointer<const QObject>, std::function<void()>>> _waiting;
    std::unique_ptr<pf::AudioFilePlayer> _player;
    pf::Clock::TimerId _timer = 0;
    pf::Clock::TimerId _firstTick = 0;
    int _timeElapsed = -1;
    double _recordTime = 30;
    QString _alertText;
    QString _introText;
    QString _path;
    QString _recordid;
    QString _tip;
    bool _tipVisible = false;
    bool _deleteVisible = false;
    bool _introVisible = true;
    bool _secondsVisible = true;
    bool _shouldResumeIPod = false;
};
