/*
 * Scans texts from one end. The trimmers step over the characters a set function accepts and cut
 * at the first other one, the number readers share leadingInteger with the limits of their type,
 * and the display length adds up 1 or 2 per UTF-16 unit.
 */
#include "platform/NSStringExtend.h"

#include <limits>

NSStringExtend::CharacterSet NSStringExtend::whitespaceAndNewlineCharacterSet() {
    return [](QChar c) { return c.isSpace() || c.category() == QChar::Separator_Space || c == QChar(0x85); };
}

QString NSStringExtend::stringByTrimmingLeadingCharactersInSet(const QString& text, const CharacterSet& set) {
    for (int i = 0; i < text.size(); ++i) {
        if (!set(text.at(i))) return text.mid(i);
    }
    return QString(QLatin1String(""));
}

QString NSStringExtend::stringByTrimmingTrailingCharactersInSet(const QString& text,
                                                                const CharacterSet& set) {
    for (int i = text.size() - 1; i >= 0; --i) {
        // For "ab  " the scan stops at i = 1 and left(2) keeps "ab".
        if (!set(text.at(i))) return text.left(i + 1);
    }
    return QString(QLatin1String(""));
}

QString NSStringExtend::stringByTrimmingLeadingWhitespaceAndNewlineCharacters(const QString& text) {
    return stringByTrimmingLeadingCharactersInSet(text, whitespaceAndNewlineCharacterSet());
}

QString NSStringExtend::stringByTrimmingTrailingWhitespaceAndNewlineCharacters(const QString& text) {
    return stringByTrimmingTrailingCharactersInSet(text, whitespaceAndNewlineCharacterSet());
}

namespace {

qint64 leadingInteger(const QString& text, qint64 min, qint64 max) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // Only ASCII digits count; any other character ends the number.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, so value cannot overflow. For qint32, 214748364 followed by 7
        // still gives 2147483647, while a following 8 clamps; after a minus sign that returns min,
        // which is exactly -2147483648.
        if (value > (max - digit) / 10) return negative ? min : max;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

qint32 NSStringExtend::intValue(const QString& text) {
    return qint32(
        leadingInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint64 NSStringExtend::longLongValue(const QString& text) {
    return leadingInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

qint32 NSStringExtend::countWithTheString(const QString& text) {
    qint32 count = 0;
    // "a人" gives 1 + 2 = 3.
    for (const QChar unit : text) count += unit.unicode() <= 0xFF ? 1 : 2;
    return count;
}
