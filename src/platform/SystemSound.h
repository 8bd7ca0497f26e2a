#pragma once

#include <QList>
#include <QString>

namespace pf {

// Short system sounds and vibration. Every request is kept in order so the application's reminders
// can be checked. Where the desktop has a sound output (SoundDevice::enabled(): not in tests, not
// with CAMPUS_NO_SOUND) a sound plays its resource file "sounds/<name>.<type>" through Qt
// Multimedia; vibration has no desktop counterpart and only is recorded.
class SystemSound final {
public:
    struct Request {
        enum class Kind { Sound, Vibrate };
        Kind kind;
        QString name{};  // resource name of a sound, with its type ("newmessage", "wav")
        QString type{};
        bool operator==(const Request&) const = default;
    };

    static SystemSound& shared();
    static void resetForTesting();

    // Plays the sound resource name.type.
    void playSound(const QString& name, const QString& type = QStringLiteral("wav"));
    void vibrate();

    // The file of a sound resource: "sounds/<name>.<type>" in the first resource folder holding it
    // (Bundle::resourceFolders()); empty when none does.
    static QString soundFile(const QString& name, const QString& type);

    // The most recent requests (at most a thousand), oldest first.
    QList<Request> requests() const { return _requests; }

private:
    SystemSound() = default;
    void record(Request request);
    QList<Request> _requests;
};

}  // namespace pf
