/*
 * Trims one end of a text by scanning inwards to the first character outside a given set and
 * copying from there. The whitespace variants run the same scans with a ready-made membership
 * test.
 */
#include "app/kit/NSStringExtend.h"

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
        // The index is inclusive, hence the + 1: for "ab" followed by two spaces the scan stops at
        // i = 1 and left(2) keeps "ab".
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
