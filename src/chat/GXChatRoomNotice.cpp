/*
 * Turns the server's notice object into the model and back, with the time defaults and checks the
 * editor needs. roomNoticeFromDic() is the plain reading; fromLoadReply() builds on it and fills
 * gaps, falling back to blank() when there is no object at all. On the way out, saveProblem()
 * checks the edited values and saveFields() turns the notice into request fields. Times are
 * divided by 1000 on reading and multiplied by 1000 on saving.
 */
#include "chat/GXChatRoomNotice.h"

#include "services/WQJSON.h"

#include <QTimeZone>

namespace {

// Goes through text so that a number and a numeric string read alike: "1700000000500" gives
// 1700000000.5, and text that is no number gives 0.
double millisToSeconds(const QVariant& value) { return value.toString().toDouble() / 1000.0; }

bool present(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull();
}

}  // namespace

std::optional<GXChatRoomNotice> GXChatRoomNotice::roomNoticeFromDic(const QVariant& dictionary) {
    if (!dictionary.isValid() || dictionary.isNull() || dictionary.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = dictionary.toMap();
    GXChatRoomNotice notice;
    const QString text = WQStringForKey(map, QStringLiteral("content"));
    if (!text.isNull()) notice.content = text;
    const QVariant show = map.value(QStringLiteral("isShowNotice"));
    // A string is read as an integer, so "1" shows the notice and "0" or an empty string doesn't;
    // other types use the variant's own conversion.
    notice.show = show.typeId() == QMetaType::QString ? show.toString().toInt() != 0 : show.toBool();
    notice.startTime =
        present(map, "timeBegin") ? millisToSeconds(map.value(QStringLiteral("timeBegin"))) : 0;
    notice.endTime = present(map, "timeEnd") ? millisToSeconds(map.value(QStringLiteral("timeEnd"))) : 0;
    return notice;
}

GXChatRoomNotice GXChatRoomNotice::fromLoadReply(const QVariant& data, const QString& circleId,
                                                 double nowSeconds) {
    const auto read = roomNoticeFromDic(data);
    if (!read) return blank(circleId, nowSeconds);
    GXChatRoomNotice notice = *read;
    notice.circleid = circleId;
    const QVariantMap map = data.toMap();
    // Looks at the raw map again because the plain reading has already turned a missing time into
    // 0. A time the server really sent as 0 therefore stays 0 and gets no default.
    if (!present(map, "timeBegin")) notice.startTime = firstSecondOfDay(nowSeconds);
    if (!present(map, "timeEnd")) notice.endTime = lastMinuteOfDay(nowSeconds);
    return notice;
}

GXChatRoomNotice GXChatRoomNotice::blank(const QString& circleId, double nowSeconds) {
    GXChatRoomNotice notice;
    notice.circleid = circleId;
    notice.startTime = firstSecondOfDay(nowSeconds);
    notice.endTime = lastMinuteOfDay(nowSeconds);
    return notice;
}

double GXChatRoomNotice::firstSecondOfDay(double nowSeconds) {
    // The day is taken in the local time zone, so the same instant can give different bounds on
    // devices in different zones.
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(nowSeconds * 1000)).date();
    return QDateTime(day, QTime(0, 0, 0)).toMSecsSinceEpoch() / 1000.0;
}

double GXChatRoomNotice::lastMinuteOfDay(double nowSeconds) {
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(nowSeconds * 1000)).date();
    // The second is 0, so the span ends when the minute 23:59 begins.
    return QDateTime(day, QTime(23, 59, 0)).toMSecsSinceEpoch() / 1000.0;
}

bool GXChatRoomNotice::isEqualToNotice(const GXChatRoomNotice& other) const {
    if (this == &other) return true;
    // The optionals compare as such: a missing text differs from an empty one. The times must
    // match exactly, fractions included.
    return circleid == other.circleid && content == other.content && show == other.show &&
           startTime == other.startTime && endTime == other.endTime;
}

QDateTime GXChatRoomNotice::dateStart() const {
    return startTime > 0 ? QDateTime::fromMSecsSinceEpoch(qint64(startTime * 1000)) : QDateTime();
}

QDateTime GXChatRoomNotice::dateEnd() const {
    return endTime > 0 ? QDateTime::fromMSecsSinceEpoch(qint64(endTime * 1000)) : QDateTime();
}

QString GXChatRoomNotice::formatTime(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000)).toString(QStringLiteral("M月d日 HH:mm"));
}

QString GXChatRoomNotice::strStartTime() const { return formatTime(startTime); }
QString GXChatRoomNotice::strEndTime() const { return formatTime(endTime); }

QString GXChatRoomNotice::saveProblem(const QString& text, bool showChecked, double startTime,
                                      double endTime) {
    // The order decides which message is seen when several checks fail. Exactly 140 units pass and
    // 141 don't; an end equal to the begin passes. The text isn't trimmed, so spaces alone count
    // as content.
    if (text.isEmpty())
        return showChecked ? QStringLiteral("公告内容为空时无法显示，请填写公告内容")
                           : QStringLiteral("还没有公告内容哦");
    if (text.size() > kContentLimit) return QStringLiteral("公告内容不能超过140个字");
    if (endTime < startTime) return QStringLiteral("结束时间不能早于开始时间");
    return {};
}

QList<QPair<QString, QString>> GXChatRoomNotice::saveFields() const {
    // "%.0f" writes the milliseconds as plain digits without exponent or fraction, so 1700000000.5
    // s goes out as "1700000000500". A missing circle id or text is sent as an empty string.
    return {{QStringLiteral("idCircle"), circleid.value_or(QString())},
            {QStringLiteral("content"), content.value_or(QString())},
            {QStringLiteral("isShowNotice"), show ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("timeBegin"), QString::asprintf("%.0f", startTime * 1000)},
            {QStringLiteral("timeEnd"), QString::asprintf("%.0f", endTime * 1000)}};
}
