/*
 * Logs every sound and vibration request, then plays the sounds where the machine can. playSound()
 * records first and only afterwards looks for an engine, an output and a file, so the log is the
 * same on a silent machine.
 */
#include "platform/SystemSound.h"
#include "platform/StandInRecord.h"

#include "platform/Bundle.h"
#include "platform/SoundDevice.h"

#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcSound, "campus.platform.sound")

SystemSound& SystemSound::shared() {
    // Allocated and not deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static SystemSound* sound = new SystemSound();  // lives for the whole process
    return *sound;
}

void SystemSound::resetForTesting() { shared()._requests.clear(); }

QString SystemSound::soundFile(const QString& name, const QString& type) {
    // A slash could lead out of the sounds folder, so such names count as not found.
    if (name.isEmpty() || name.contains('/') || type.contains('/')) return {};
    return Bundle::pathForResource(QStringLiteral("sounds/") + name, type);
}

void SystemSound::playSound(const QString& name, const QString& type) {
    qCDebug(lcSound) << "sound" << name << type;
    record(Request{Request::Kind::Sound, name, type});
    SoundEngine* engine = SoundDevice::engine();
    // Checked before the file lookup, so a missing resource is logged only where it could have
    // been played.
    if (!engine || !engine->hasOutput()) return;
    const QString path = soundFile(name, type);
    if (path.isEmpty()) {
        qCInfo(lcSound) << "no sound resource" << name << type;
        return;
    }
    // One effect per sound, loaded once and kept for the process: reminders repeat.
    engine->playEffect(path);
}

void SystemSound::vibrate() {
    qCDebug(lcSound) << "vibrate";
    record(Request{Request::Kind::Vibrate, {}, {}});
}

void SystemSound::record(Request request) { recordStandInEntry(_requests, std::move(request)); }

}  // namespace pf
