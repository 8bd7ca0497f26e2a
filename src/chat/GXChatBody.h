#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The JSON bodies of chat packets: every value a string, one object per message.
class GXChatBody final {
public:
    // Where the sender is: "%f" of the last known location (zero while none is known).
    struct Location {
        double latitude = 0.0;
        double longitude = 0.0;
    };

    // A private message: type "1" text (message the text), "2" picture or "3" voice (message the
    // server file path, voice with audioTime).
    static QVariantMap privateMessage(const QString& type, const QString& message, const QString& audioTime,
                                      Location location);
    // A room message of the circle: text carries the literal product code "102" and no client
    // facts; pictures and voice carry them like private messages.
    static QVariantMap roomMessage(const QString& type, const QString& message, const QString& audioTime,
                                   const QString& circleId, Location location);
    static QVariantMap roomJoin(const QString& circleId);
    static QVariantMap roomQuit(const QString& circleId);

    // The body's JSON text.
    static QString toText(const QVariantMap& body);
    // The JSON object of a body text; none when the text is not a JSON object.
    static std::optional<QVariantMap> parse(const QString& text);
    // A "timestamp" of milliseconds since 1970 as decimal text; fallback when it is not one.
    static qint64 timestampMs(const QVariantMap& body, qint64 fallback);
    // The value under key as text: empty for a missing or null value.
    static QString text(const QVariantMap& body, const QString& key);
    // The integer value of key; 0 when missing, null, empty or not a number.
    static int integer(const QVariantMap& body, const QString& key);

    // The client facts of the body: bundle version ("1.0" when empty), platform, carrier, system.
    static QString bundleVersion();
    static QString carrier();
};
