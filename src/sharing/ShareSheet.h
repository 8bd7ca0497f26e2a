#pragma once

#include "sharing/ShareObj.h"

#include <QList>

#include <functional>

namespace pf {
class ViewController;
}

// The share choice offered from a screen. The social platforms are stand-ins: the sheet keeps
// what it was asked to share, and a result (success or the platform's refusal) is handed to the
// one who asked, never after it is gone, and then to the share module's delegate.
class ShareSheet final {
public:
    struct Result {
        bool shared = false;
        QString message;
        // The platform's code when not shared: 1 cancelled, 2 a kind it does not take; others
        // (the default) are told nothing.
        int code = -1;
    };
    using Done = std::function<void(const Result& result)>;

    static void presentInController(pf::ViewController* controller, const ShareObj& object, Done done = {});

    // What was presented so far, oldest first.
    static QList<ShareObj> presented();
    // Hands the result of the last presentation to its asker and the share module's delegate (what
    // a platform does when it answers); a presentation is answered once.
    static void deliverResult(const Result& result);
    static void resetForTesting();
};
