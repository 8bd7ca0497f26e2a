#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

namespace pf {

// A named notification: its name, the object that posted it (never dereferenced by the centre)
// and its user information.
struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

// Named notifications among screens and services.
//
// Delivery is synchronous on the posting thread, in registration order, to every observer whose
// name matches (an empty name observes every name) and whose object filter matches (a null filter
// takes every object). Observers added during a delivery hear from the next post on; observers
// removed during a delivery, by themselves or by others, are not called any more.
class NotificationCenter final {
public:
    using Callback = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    static NotificationCenter& defaultCenter();

    // observer identifies the registration for removeObserver(); it is never dereferenced.
    Token addObserver(const void* observer, const QString& name, Callback callback);
    Token addObserver(const void* observer, const QString& name, const void* object, Callback callback);
    // With a QObject context the registration ends by itself when the context is destroyed.
    Token addObserver(QObject* context, const QString& name, Callback callback);
    Token addObserver(QObject* context, const QString& name, const void* object, Callback callback);

    void removeObserver(const void* observer);
    // Only the registrations of observer for name (and for object, when given).
    void removeObserver(const void* observer, const QString& name, const void* object = nullptr);
    // The QObject forms match registrations made with a context, whatever the class's layout.
    void removeObserver(QObject* context) { removeObserver(static_cast<const void*>(context)); }
    void removeObserver(QObject* context, const QString& name, const void* object = nullptr) {
        removeObserver(static_cast<const void*>(context), name, object);
    }
    void removeObserverToken(Token token);

    void postNotification(const Notification& notification);
    void postNotificationName(const QString& name, const void* object = nullptr,
                              const QVariantMap& userInfo = {});

    int observerCount() const;
    // Drops every registration (between tests).
    void removeAllObservers();

private:
    NotificationCenter() = default;
    struct Entry {
        Token token;
        const void* observer;
        QString name;
        const void* object;
        bool guarded;  // registered with a QObject context
        QPointer<QObject> context;
        std::shared_ptr<Callback> callback;
    };
    Token add(Entry entry);
    bool isRegistered(Token token) const;

    mutable std::recursive_mutex _mutex;
    std::vector<Entry> _entries;
    Token _nextToken = 1;
};

}  // namespace pf
