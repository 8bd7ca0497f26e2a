/*
 * Records one voice note at a time and plays notes back, both timed on the application clock. A
 * recording starts by emptying its file and setting a timer for the longest length; stop() or that
 * timer leads to finish(), which lets the sound device complete the file or writes a small text
 * file in the background, and then report() calls the handler. _recording and _writing mark the
 * two phases, and a new start is refused during either.
 */
#include "platform/AudioRecorder.h"

#include "platform/AudioFilePlayer.h"
#include "platform/Dispatcher.h"
#include "platform/DurableFile.h"
#include "platform/SoundDevice.h"
#include "platform/StandInRecord.h"

#include <QFile>

namespace pf {
namespace {

constexpr char kMagic[] = "campus-voice ";
int& starts() {
    static int count = 0;
    return count;
}
int& refusals() {
    static int count = 0;
    return count;
}

}  // namespace

AudioRecorder::AudioRecorder(QString path)
    : _path(std::move(path)), _self(std::make_shared<AudioRecorder*>(this)) {}
AudioRecorder::AudioRecorder(QString path, Settings settings)
    : _path(std::move(path)), _settings(settings), _self(std::make_shared<AudioRecorder*>(this)) {}

void AudioRecorder::failNextStartsForTesting(int count) { refusals() = qMax(0, count); }

AudioRecorder::~AudioRecorder() {
    if (_limit) Clock::shared().cancel(_limit);
}

bool AudioRecorder::recordForDuration(double maxSeconds) {
    if (_recording || _writing) return false;
    if (refusals() > 0) {
        --refusals();
        return false;
    }
    QFile file(_path);
    // Opening shows that the path can be written, and truncating drops an older recording before
    // the new one starts.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.close();
    ++starts();
    _sound = SoundRecording::start(_path);
    _recording = true;
    _startedAt = Clock::shared().now();
    _stoppedAt = _startedAt;
    _limit = Clock::shared().schedule(static_cast<qint64>(maxSeconds * 1000), [this] {
        // The timer has fired, so its id is cleared to keep the destructor from cancelling it.
        _limit = 0;
        finish(true);
    });
    return true;
}

void AudioRecorder::stop() {
    if (!_recording) return;
    if (_limit) Clock::shared().cancel(_limit);
    _limit = 0;
    finish(true);
}

void AudioRecorder::finish(bool successfully) {
    _recording = false;
    _stoppedAt = Clock::shared().now();
    if (_sound) {
        _writing = true;
        _sound->stop([this](bool written) {
            _writing = false;
            report(written);
        });
        return;
    }
    // The file is written off the window's thread; the report comes once it is in place. A
    // recording the disk did not take is no recording: it is reported as failed. A recorder that
    // went meanwhile hears nothing.
    _writing = true;
    // The result lives on the heap because both functions may run after finish() has returned.
    auto written = std::make_shared<bool>(false);
    const QString path = _path;
    // The text is the mark and the milliseconds: 2.5 seconds give "campus-voice 2500", which
    // durationOfFile() turns back into 2.5.
    const QByteArray bytes = QByteArray(kMagic) + QByteArray::number(_stoppedAt - _startedAt);
    const std::weak_ptr<AudioRecorder*> self = _self;
    Dispatcher::background([path, bytes, written] { *written = DurableFile::replace(path, bytes); },
                           [self, written, successfully] {
                               const std::shared_ptr<AudioRecorder*> recorder = self.lock();
                               if (!recorder) return;
                               (*recorder)->_writing = false;
                               (*recorder)->report(successfully && *written);
                           });
}

void AudioRecorder::report(bool successfully) {
    if (_finished) {
        // Called through a copy, so a handler that replaces itself or destroys the recorder does
        // not destroy the function being run.
        Finished finished = _finished;
        finished(successfully);
    }
}

double AudioRecorder::currentTime() const {
    return ((_recording ? Clock::shared().now() : _stoppedAt) - _startedAt) / 1000.0;
}

bool AudioRecorder::deleteRecording() { return QFile::remove(_path); }

double AudioRecorder::durationOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = file.read(64);
    if (!data.startsWith(kMagic)) return -1;
    bool ok = false;
    const qint64 ms = data.mid(sizeof(kMagic) - 1).toLongLong(&ok);
    return ok && ms >= 0 ? ms / 1000.0 : -1;
}

int AudioRecorder::startCount() { return starts(); }

AudioPlayer& AudioPlayer::shared() {
    static AudioPlayer player;
    return player;
}

AudioPlayer::~AudioPlayer() = default;

bool AudioPlayer::play(const QString& path) {
    const double seconds = AudioFilePlayer::durationOfFile(path);
    if (seconds < 0) return false;
    // Stopped only after the length is known, so a file that cannot be read leaves the current
    // playback running.
    stop();
    _playing = true;
    _path = path;
    recordStandInEntry(_played, path);
    _sound = SoundPlayback::start(path);
    _end = Clock::shared().schedule(static_cast<qint64>(seconds * 1000), [this] {
        _end = 0;
        _playing = false;
        _sound.reset();
    });
    return true;
}

void AudioPlayer::stop() {
    if (_end) Clock::shared().cancel(_end);
    _end = 0;
    _playing = false;
    _sound.reset();
}

void AudioPlayer::resetForTesting() {
    stop();
    _played.clear();
    _path.clear();
}

}  // namespace pf
