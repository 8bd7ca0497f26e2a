/*
 * Keeps the session's category in memory and logs each one set, repeats included; a reset restores
 * the default without logging it.
 */
#include "platform/AudioSession.h"

#include "platform/StandInRecord.h"

namespace pf {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

void AudioSession::resetForTesting() {
    shared()._category = Category::SoloAmbient;
    shared()._requests.clear();
}

void AudioSession::setCategory(Category category) {
    _category = category;
    recordStandInEntry(_requests, category);
}

}  // namespace pf
