#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

// A circle chat room's notice: its text, whether the room shows it and its time span. The model
// holds seconds since 1970; the wire carries milliseconds ("timeBegin", "timeEnd").
class GXChatRoomNotice final {
public:
    static constexpr int kContentLimit = 140;  // UTF-16 code units

    // From the load reply's data; none for a missing or null object. A missing time reads 0.
    static std::optional<GXChatRoomNotice> roomNoticeFromDic(const QVariant& dictionary);
    // What a load reply makes of the edited notice: the reply's fields, the screen's circle id,
    // and today's 00:00 and 23:59 for a missing time. A reply without data keeps the circle id and
    // today's times, never an empty circle.
    static GXChatRoomNotice fromLoadReply(const QVariant& data, const QString& circleId, double nowSeconds);
    // A blank notice of the circle from today 00:00 to 23:59 (local time) of the day of nowSeconds.
    static GXChatRoomNotice blank(const QString& circleId, double nowSeconds);
    static double firstSecondOfDay(double nowSeconds);
    static double lastMinuteOfDay(double nowSeconds);

    void synchronizeWithNotice(const GXChatRoomNotice& other) { *this = other; }
    // Circle, text, switch and both times; the id is not compared.
    bool isEqualToNotice(const GXChatRoomNotice& other) const;

    // The times as dates; invalid for 0 or less.
    QDateTime dateStart() const;
    QDateTime dateEnd() const;
    // "M月d日 HH:mm" in the local time zone (also for 0).
    QString strStartTime() const;
    QString strEndTime() const;
    static QString formatTime(double seconds);

    // The text of the first check a save fails (empty: it may be saved): an empty text, a text
    // over 140 units, an end before the begin.
    static QString saveProblem(const QString& text, bool showChecked, double startTime, double endTime);
    // The save request's fields, in wire order.
    QList<QPair<QString, QString>> saveFields() const;

    QString noticeid;
    std::optional<QString> circleid;
    std::optional<QString> content;
    bool show = false;
    double startTime = 0;
    double endTime = 0;
};
