/*
 * Reads values from a reply dictionary as text or number whatever type they arrived in, with
 * missing, null and nested values ending as empty text or 0.
 */
#include "activities/DirectValues.h"

#include <QRegularExpression>

namespace DirectValues {

QString text(const QVariantMap& dic, const char* key) {
    const QVariant value = dic.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::Double: {
            const double d = value.toDouble();
            // Whole doubles are written as integers, so 1234567890.0 gives "1234567890" and not an
            // exponent form; 2.5 stays "2.5".
            if (d == double(qint64(d))) return QString::number(qint64(d));
            return QString::number(d, 'g', 15);
        }
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::QVariantMap:
        case QMetaType::QVariantList:
            return QString();
        default:
            return value.toString();
    }
}

double number(const QVariantMap& dic, const char* key) {
    const QVariant value = dic.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull()) return 0;
    switch (value.typeId()) {
        case QMetaType::QString: {
            static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
            const QRegularExpressionMatch match = leading.match(value.toString());
            return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
        }
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantList:
            return 0;
        default:
            return value.toDouble();
    }
}

// Drops the fraction toward zero: 3.9 gives 3, -2.7 gives -2.
int integer(const QVariantMap& dic, const char* key) { return int(qint64(number(dic, key))); }

}  // namespace DirectValues
