/*
 * Keeps a playback state and a list of requests without playing anything: play and pause each
 * record the request, then set the state that playbackState returns.
 */
#include "platform/MusicPlayer.h"

#include "platform/StandInRecord.h"

namespace pf {

MusicPlayer& MusicPlayer::shared() {
    static MusicPlayer player;
    return player;
}

void MusicPlayer::resetForTesting() {
    shared()._state = PlaybackState::Stopped;
    shared()._requests.clear();
}

void MusicPlayer::play() {
    recordStandInEntry(_requests, Request::Play);
    _state = PlaybackState::Playing;
}

void MusicPlayer::pause() {
    recordStandInEntry(_requests, Request::Pause);
    _state = PlaybackState::Paused;
}

}  // namespace pf
