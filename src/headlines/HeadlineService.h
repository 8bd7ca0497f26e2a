#pragma once

#include "services/ServiceFailure.h"

#include <QObject>
#include <QString>

#include <functional>

struct CullingReply;

// The requests of the curated lists, made by the headline page and the home's curated list
// screen: the first pages and a next page of either. Accepted when the envelope's "state" is true.
class HeadlineService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;

    // The headline's first page (POST "isNewImg" "1", 10 s).
    static void headline(const QObject* owner, Done<CullingReply> done);
    // The curated list's first page (GET).
    static void bestIndex(const QObject* owner, Done<CullingReply> done);
    // A next page of either (GET of the address a reply named).
    static void cullingNextPage(const QString& url, const QObject* owner, Done<CullingReply> done);

    // A next-page address of a reply: the main host followed by the path, which must start with
    // "/"; anything else gives no address (a reply never sends the client to another host).
    static QString nextPageURL(const QString& path);
};
