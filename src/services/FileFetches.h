#pragma once

#include "services/PendingCall.h"
#include "services/ServiceFailure.h"

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// The file cache's downloads into a file: one exchange per address and file at a time, whoever
// asks (a later caller waits for the running one), and an address whose download failed is not
// asked for again before its back-off has passed (30 s, doubling with every further failure up to
// 10 min, for the run; a success forgets it, a cancelled download counts for nothing). A caller
// refused during a back-off gets its failure later, never from inside the call.
class FileFetches final {
public:
    static constexpr qint64 kFirstBackoffMs = 30 * 1000;
    static constexpr qint64 kLongestBackoffMs = 10 * 60 * 1000;

    struct Ask {
        QUrl url;
        QString destination;
        double timeoutSeconds = 0;
        // The caller: with ownerCancels its destruction drops it from the download (which stops
        // on the wire when nobody else waits); without, it only drops its block.
        const QObject* owner = nullptr;
        bool ownerCancels = true;
        std::function<void(const ServiceFailure&)> done;
        // Runs once per completed download, before the callers hear of it.
        std::function<void()> written;
    };

    static PendingCall fetch(Ask ask);
    // How long the address waits before it is asked for again; 0 when it may be now.
    static qint64 backoffRemainingMs(const QUrl& url);

private:
    FileFetches() = delete;
};
