#include "platform/SystemSound.h"
#include "platform/StandInRecord.h"

#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcSound, "campus.platform.sound")

SystemSound& SystemSound::shared() {
    static SystemSound* sound = new SystemSound();  // lives for the whole process
    return *sound;
}

void SystemSound::resetForTesting() { shared()._requests.clear(); }

void SystemSound::playSound(const QString& name, const QString& type) {
    qCDebug(lcSound) << "sound" << name << type;
    record(Request{Request::Kind::Sound, name, type});
}

void SystemSound::vibrate() {
    qCDebug(lcSound) << "vibrate";
    record(Request{Request::Kind::Vibrate, {}, {}});
}

void SystemSound::record(Request request) { recordStandInEntry(_requests, std::move(request)); }

}  // namespace pf
