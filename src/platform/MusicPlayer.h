#pragma once

#include <QList>

namespace pf {

// The system music player, paused while a voice note plays and resumed afterwards. The desktop
// build has no music: the state is set by tests and the demo, and every request is recorded.
class MusicPlayer final {
public:
    enum class PlaybackState { Stopped, Playing, Paused, Interrupted, SeekingForward, SeekingBackward };
    enum class Request { Play, Pause };

    static MusicPlayer& shared();
    static void resetForTesting();

    PlaybackState playbackState() const { return _state; }
    void setPlaybackStateForTesting(PlaybackState state) { _state = state; }
    void play();
    void pause();
    // The most recent requests (at most a thousand), oldest first.
    QList<Request> requests() const { return _requests; }

private:
    MusicPlayer() = default;
    PlaybackState _state = PlaybackState::Stopped;
    QList<Request> _requests;
};

}  // namespace pf
