/*
 * Plays a voice note by arithmetic on the application clock, with the sound as an optional
 * companion. open() measures the file and makes a player only for a readable length; play() then
 * notes the start time and sets one timer for the end. pause() and stop() fold the elapsed time
 * into _position and cancel that timer, while seeking replaces _position and renews the timer if
 * the note is playing.
 */
#include "platform/AudioFilePlayer.h"

#include "platform/AudioRecorder.h"
#include "platform/SoundDevice.h"
#include "platform/StandInRecord.h"

#include <QFile>

#include <cmath>

namespace pf {

namespace {

QList<AudioFilePlayer::Event>& recorded() {
    static QList<AudioFilePlayer::Event> events;
    return events;
}

void record(AudioFilePlayer::Event::Kind kind, const QString& path) {
    recordStandInEntry(recorded(), {kind, path});
}

constexpr int kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                22050, 16000, 12000, 11025, 8000,  7350};

}  // namespace

double AudioFilePlayer::durationOfFile(const QString& path) {
    const double recorded = AudioRecorder::durationOfFile(path);
    if (recorded >= 0) return recorded;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    double seconds = 0;
    int frames = 0;
    // Walks from header to header. Seven bytes are the least a header takes, so a shorter tail is
    // ignored, while a wrong header anywhere rejects the whole file. Each frame counts as 1024
    // samples: ten frames at 8000 Hz give 10 * 0.128 = 1.28 seconds.
    while (at + 7 <= bytes.size()) {
        const auto b = [&](qsizetype i) { return static_cast<quint8>(bytes[at + i]); };
        // An ADTS frame header: twelve sync bits, the sample-rate index and the frame length.
        if (b(0) != 0xff || (b(1) & 0xf0) != 0xf0) return -1;
        const int rateIndex = (b(2) >> 2) & 0x0f;
        const int length = ((b(3) & 0x03) << 11) | (b(4) << 3) | (b(5) >> 5);
        // A length under seven would not get past its own header, and zero would loop for ever.
        if (rateIndex >= int(std::size(kSampleRates)) || length < 7) return -1;
        seconds += 1024.0 / kSampleRates[rateIndex];
        at += length;
        ++frames;
    }
    return frames > 0 ? seconds : -1;
}

std::unique_ptr<AudioFilePlayer> AudioFilePlayer::open(const QString& path) {
    const double duration = durationOfFile(path);
    // Recorded before the check, so a failed open shows in events() too.
    record(Event::Kind::Open, path);
    if (duration < 0) return nullptr;
    return std::unique_ptr<AudioFilePlayer>(new AudioFilePlayer(path, duration));
}

AudioFilePlayer::AudioFilePlayer(const QString& path, double duration) : _path(path), _duration(duration) {}

AudioFilePlayer::~AudioFilePlayer() { Clock::shared().cancel(_endTimer); }

double AudioFilePlayer::currentTime() const {
    if (!_playing) return _position;
    return std::min(_duration, _position + (Clock::shared().now() - _startedAt) / 1000.0);
}

void AudioFilePlayer::setCurrentTime(double seconds) {
    _position = std::clamp(seconds, 0.0, _duration);
    _startedAt = Clock::shared().now();
    if (_sound) _sound->seek(_position);
    if (_playing) scheduleEnd();
}

bool AudioFilePlayer::play() {
    if (_playing) return true;
    record(Event::Kind::Play, _path);
    _playing = true;
    _startedAt = Clock::shared().now();
    if (_sound) {
        _sound->resume();
    } else {
        _sound = SoundPlayback::start(_path, _position);
    }
    scheduleEnd();
    return true;
}

void AudioFilePlayer::pause() {
    if (!_playing) return;
    record(Event::Kind::Pause, _path);
    // Taken while _playing is still true, since currentTime() returns the old _position once it is
    // false.
    _position = currentTime();
    _playing = false;
    Clock::shared().cancel(_endTimer);
    if (_sound) _sound->pause();
}

void AudioFilePlayer::stop() {
    record(Event::Kind::Stop, _path);
    _position = currentTime();
    _playing = false;
    Clock::shared().cancel(_endTimer);
    _sound.reset();
}

void AudioFilePlayer::scheduleEnd() {
    Clock::shared().cancel(_endTimer);
    // Rounded up so that the end does not come early: with 23.2 ms left the timer waits 24 ms.
    const qint64 left = qint64(std::ceil((_duration - _position) * 1000.0));
    _endTimer = Clock::shared().schedule(
        std::max<qint64>(0, left),
        [this] {
            record(Event::Kind::Finish, _path);
            // The player is back at the start before the handler runs, so play() called from the
            // handler begins at position 0.
            _playing = false;
            _position = 0;
            _sound.reset();
            if (_finish) _finish(true);
        },
        static_cast<const QObject*>(this));
}

QList<AudioFilePlayer::Event> AudioFilePlayer::events() { return recorded(); }
void AudioFilePlayer::resetForTesting() { recorded().clear(); }

}  // namespace pf

#include "moc_AudioFilePlayer.cpp"
