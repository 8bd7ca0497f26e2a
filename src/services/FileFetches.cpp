/*
 * Downloads files so that callers wanting the same address and destination share one exchange, and
 * refuses addresses that failed lately. fetch() joins or starts a Fetch on the board and adds a
 * Waiter to it; ended() takes the Fetch off, updates the back-off and answers the waiters. A
 * Waiter that leaves stops the wire if no other keeps the download. The board has no lock of its
 * own, so its users must share one thread.
 */
#include "services/FileFetches.h"

#include "platform/Clock.h"
#include "services/ApplicationContext.h"
#include "services/GXHTTPRequest.h"
#include "services/SessionGeneration.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcFileCache)

namespace {

struct Fetch;

// One caller's place in a shared download. The Fetch owns its waiters, so the link back is weak; a
// strong one would form a cycle.
struct Waiter final : PendingCall::Share {
    QPointer<QObject> owner;
    // Tells an owner that was never given from one destroyed since, as the pointer is null in both
    // cases.
    bool hasOwner = false;
    bool ownerCancels = true;
    std::function<void(const ServiceFailure&)> done;
    bool waiting = true;
    std::weak_ptr<Fetch> fetch;

    bool isWaiting() const override { return waiting; }
    void leave() override;
    // The download still runs for this caller.
    bool keepsFetch() const { return waiting && (!ownerCancels || !hasOwner || owner); }
    // Narrower than keepsFetch(): with ownerCancels false, a destroyed owner still keeps the
    // download running but is not answered.
    bool canHear() const { return waiting && done && (!hasOwner || owner); }
};

struct Fetch final {
    QString key;
    std::shared_ptr<GXHTTPRequest> wire;
    std::vector<std::shared_ptr<Waiter>> waiters;
    // Stops the download once nobody is left for it.
    void waiterLeft();
};

// delayMs outlives the wait itself, so the next failure can double it; only a success removes the
// entry.
struct Backoff {
    qint64 until = 0;
    qint64 delayMs = 0;
};

// The running downloads and the back-offs of one application context.
struct Board {
    QHash<QString, std::shared_ptr<Fetch>> running;
    QHash<QString, Backoff> failed;
};

Board& board() { return ApplicationContext::current().part<Board>(); }

QString addressKey(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

void Waiter::leave() {
    if (!waiting) return;
    // Cleared before waiterLeft() counts, so this caller no longer keeps the download and a second
    // leave() does nothing.
    waiting = false;
    done = nullptr;
    if (const auto running = fetch.lock()) running->waiterLeft();
}

void Fetch::waiterLeft() {
    const bool kept =
        std::any_of(waiters.begin(), waiters.end(), [](const auto& w) { return w->keepsFetch(); });
    if (kept) return;
    // Nobody waits: the exchange stops on the wire.
    const auto request = std::exchange(wire, nullptr);
    auto& running = board().running;
    const auto it = running.find(key);
    // A newer Fetch may hold the key by now, so only this one's entry is erased. The erase does
    // not destroy this object, because leave() holds a strong pointer during the call.
    if (it != running.end() && it->get() == this) running.erase(it);
    if (request) request->clearDelegatesAndCancel();
}

void ended(const std::shared_ptr<Fetch>& fetch, const QUrl& url, const ServiceFailure& failure,
           bool cancelled) {
    auto& b = board();
    const auto it = b.running.find(fetch->key);
    if (it != b.running.end() && *it == fetch) b.running.erase(it);
    const QString address = addressKey(url);
    if (!failure) {
        b.failed.remove(address);
    } else if (!cancelled) {
        // Each failure in a row doubles the wait up to the longest: first d, then 2d, then 4d. A
        // cancelled download leaves the back-off as it was.
        Backoff& backoff = b.failed[address];
        backoff.delayMs = backoff.delayMs == 0
                              ? FileFetches::kFirstBackoffMs
                              : std::min(backoff.delayMs * 2, FileFetches::kLongestBackoffMs);
        backoff.until = pf::Clock::shared().now() + backoff.delayMs;
        qCInfo(lcFileCache) << "download failed; asked for again in" << backoff.delayMs / 1000 << "s";
    }
    // The waiters are moved out and the board is cleared before any answer runs. A done may then
    // ask for the same file and start a new exchange, or make another waiter leave, which
    // canHear() skips.
    const auto waiters = std::move(fetch->waiters);
    fetch->wire.reset();
    for (const auto& waiter : waiters) {
        if (!waiter->canHear()) continue;
        // Marked and emptied first, so a leave() from inside done returns at once and does not
        // destroy the running function.
        waiter->waiting = false;
        auto done = std::move(waiter->done);
        done(failure);
    }
}

}  // namespace

qint64 FileFetches::backoffRemainingMs(const QUrl& url) {
    const auto it = board().failed.constFind(addressKey(url));
    if (it == board().failed.constEnd()) return 0;
    // An expired entry stays in the table, so the difference can be negative and is raised to 0.
    return std::max<qint64>(0, it->until - pf::Clock::shared().now());
}

PendingCall FileFetches::fetch(Ask ask) {
    auto waiter = std::make_shared<Waiter>();
    waiter->owner = const_cast<QObject*>(ask.owner);
    waiter->hasOwner = ask.owner != nullptr;
    waiter->ownerCancels = ask.ownerCancels;
    waiter->done = std::move(ask.done);

    if (const qint64 remaining = backoffRemainingMs(ask.url); remaining > 0) {
        // Rounded up to whole seconds: 1 ms shows as 1, 1500 ms as 2.
        qCInfo(lcFileCache) << "download refused: failed lately, asked for again in"
                            << (remaining + 999) / 1000 << "s";
        if (waiter->done) {
            // The refusal is queued, so done does not run inside fetch(). With the owner as
            // context, Qt drops the call if the owner is destroyed first.
            QObject* context = ask.owner ? const_cast<QObject*>(ask.owner) : QCoreApplication::instance();
            QMetaObject::invokeMethod(
                context,
                [done = std::move(waiter->done)] {
                    done(ServiceFailure::network(QStringLiteral("the download failed lately")));
                },
                Qt::QueuedConnection);
        }
        return {};
    }

    // One exchange per address and file within one session generation.
    const auto ticket = SessionGeneration::currentTicket();
    // Line feeds part the pieces, as an encoded address contains none. A new session generation
    // changes the key, so its callers do not join an older exchange.
    const QString key =
        QString::number(ticket ? ticket->number() : 0) + '\n' + addressKey(ask.url) + '\n' + ask.destination;
    auto& running = board().running;
    std::shared_ptr<Fetch> fetch = running.value(key);
    // An ended exchange may have answered its waiters already, so a new caller must not join it.
    if (fetch && (!fetch->wire || fetch->wire->hasEnded())) {
        running.remove(key);
        fetch.reset();
    }
    // Callers that join share the timeout and the written block of the one that started the
    // exchange.
    if (!fetch) {
        fetch = std::make_shared<Fetch>();
        fetch->key = key;
        auto request = GXHTTPRequest::requestWithURL(ask.url);
        request->setDownloadDestinationPath(ask.destination);
        request->setEffect(RequestEffect::Read);
        request->setTimeOutSeconds(ask.timeoutSeconds);
        request->setNeedSessionCheck(false);
        const QUrl url = ask.url;
        // The Fetch owns the request and the request owns its blocks, so a strong pointer here
        // would keep all of them alive.
        std::weak_ptr<Fetch> weak = fetch;
        request->setCompletionBlock([weak, url, written = std::move(ask.written)](GXHTTPRequest& finished) {
            const auto self = weak.lock();
            if (!self) return;
            const ServiceFailure failure = ServiceFailure::fromRequest(finished);
            // Runs before the waiters are answered, so they find its work done.
            if (!failure && written) written();
            ended(self, url, failure, false);
        });
        request->setFailedBlock([weak, url](GXHTTPRequest& failed) {
            const auto self = weak.lock();
            if (!self) return;
            ServiceFailure failure = ServiceFailure::fromRequest(failed);
            // Without this fallback ended() would take the failure for a success and clear the
            // back-off.
            if (!failure) failure = ServiceFailure::network(QStringLiteral("download failed"));
            ended(self, url, failure, failed.error().kind == GXHTTPError::Kind::Cancelled);
        });
        fetch->wire = request;
        // This entry keeps the Fetch alive after fetch() returns; the blocks and waiters point to
        // it weakly.
        running.insert(key, fetch);
        request->startAsynchronous();
    }
    waiter->fetch = fetch;
    fetch->waiters.push_back(waiter);
    if (ask.owner && ask.ownerCancels) {
        std::weak_ptr<Waiter> weakWaiter = waiter;
        // The owner's end must call leave() itself, since nothing else would recount the waiters.
        // With the request as context, the connection goes away with it.
        QObject::connect(ask.owner, &QObject::destroyed, fetch->wire.get(), [weakWaiter] {
            if (const auto gone = weakWaiter.lock()) gone->leave();
        });
    }
    return PendingCall(fetch->wire, waiter);
}
