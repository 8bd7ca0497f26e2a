/*
 * Reads a department from a reply entry and compares departments by the text of their codes alone.
 */
#include "session/GXAcademy.h"

#include <QVariantMap>

namespace {
// An absent code becomes a null QString, which equals an empty one; the number 12 matches the text
// "12".
QString academyCode(const QVariant& code) {
    if (!code.isValid() || code.isNull()) return {};
    return code.toString();
}
}  // namespace

std::optional<GXAcademy> GXAcademy::academyFromDic(const QVariant& dictionary) {
    if (!dictionary.isValid() || dictionary.isNull()) return std::nullopt;
    const QVariantMap map = dictionary.toMap();
    GXAcademy academy;
    academy.code = map.value(QStringLiteral("codeDepartment"));
    academy.name = map.value(QStringLiteral("nameDepartment"));
    return academy;
}

bool GXAcademy::isEqualToAcademy(const GXAcademy& other) const {
    if (this == &other) return true;
    return academyCode(code) == academyCode(other.code);
}
