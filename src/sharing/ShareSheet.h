#pragma once

#include "sharing/ShareObj.h"

#include <QList>

#include <functional>
#include <optional>

namespace pf {
class ViewController;
}

// The share choice offered from a screen: the share module's target picker over the window. The
// result of the share it starts (success, the platform's refusal, a cancellation) is handed to the
// one who asked, never after it is gone; the share module's delegate hears it as well.
class ShareSheet final {
public:
    struct Result {
        bool shared = false;
        QString message;
        // The platform's code when not shared: 1 cancelled, 2 a kind it does not take, 3 failed;
        // -1 (the default) none.
        int code = -1;
    };
    using Done = std::function<void(const Result& result)>;

    static void presentInController(pf::ViewController* controller, const ShareObj& object, Done done = {});

    // The share offered last while it waits for its answer; nothing once it is answered. Only
    // this one share (and its picture) is held.
    static std::optional<ShareObj> pending();
    // Hands a result to the asker of the last presentation and to the share module's delegate (what
    // a platform's answer does); a presentation is answered once.
    static void deliverResult(const Result& result);

    // Tests: forgets everything and, with record, keeps each share presented from now on for
    // presented(); without a call to it nothing is kept.
    static void resetForTesting(bool record = true);
    // Tests: the shares presented since resetForTesting(true), oldest first.
    static QList<ShareObj> presented();
};
