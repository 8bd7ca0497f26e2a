#pragma once

#include <QList>
#include <QString>

namespace pf {

// Short system sounds and vibration. The desktop build plays nothing and does not vibrate; every
// request is kept in order so the application's reminders can be checked.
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

    // The most recent requests (at most a thousand), oldest first.
    QList<Request> requests() const { return _requests; }

private:
    SystemSound() = default;
    void record(Request request);
    QList<Request> _requests;
};

}  // namespace pf
