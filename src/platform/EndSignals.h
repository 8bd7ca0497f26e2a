#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pf {

// What a desktop's logout or shutdown (SIGTERM), a terminal's Ctrl-C (SIGINT) and a closed terminal
// (SIGHUP) ask of the program: to end as closing its window does. The signal handler only writes a
// byte to a socket pair; `onEnd` runs on the loop of the thread that made this object, once per
// signal. The handlers before it come back when it goes. One at a time per process.
class EndSignals final : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(std::function<void(int signal)> onEnd, QObject* parent = nullptr);
    ~EndSignals() override;

    // False when the socket pair or a handler could not be set up; the signals then end the
    // process as before.
    bool isWatching() const { return _watching; }

private:
    std::function<void(int)> _onEnd;
    std::unique_ptr<QSocketNotifier> _notifier;
    bool _watching = false;
};

}  // namespace pf
