#pragma once

#include "home/MPShortcutNew.h"
#include "home/MainAd.h"
#include "services/ServiceFailure.h"

#include <QObject>
#include <QString>

#include <functional>

// The home page as the community service sends it: posters and shortcuts in reply order.
struct HomeIndex {
    MainAdList posters;
    MPShortcutList shortcuts;

    // From an accepted envelope: "posters" and "shortCuts" of its data; a missing, null or empty
    // list gives an empty list.
    static std::optional<HomeIndex> fromEnvelope(const class WQJSON& envelope);
};

// The requests of the home tab: the page itself, the tap records, and the unread counts behind
// the news and announcement shortcuts' badges.
class HomeService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;

    // The home page (GET, session checked). Accepted when the envelope's "state" is true.
    static void index(const QObject* owner, Done<HomeIndex> done);
    // Tap records: form POSTs without the session check whose answers are ignored.
    static void hitShortcut(const QString& code);
    static void hitPoster(const QString& code);
    // Counts of the items newer than timestamp, as decimal text.
    static void newsUnreadCount(qint64 timestamp, const QObject* owner, Done<QString> done);
    static void announceUnreadCount(qint64 timestamp, qint64 appid, const QObject* owner, Done<QString> done);
};
