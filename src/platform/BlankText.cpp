/*
 * Decides whether a text shows nothing, by joining its surrogate pairs into code points and
 * looking each one up in a sorted table of ranges. The first character outside the table ends the
 * walk with false.
 */
#include "platform/BlankText.h"

#include <algorithm>
#include <iterator>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// In order, not overlapping (BlankText.h lists the same code points).
constexpr Range kBlank[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020},   {0x0085, 0x0085},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},
    {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x2000, 0x200F},   {0x2028, 0x2029},   {0x202A, 0x202F},   {0x205F, 0x206F},
    {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

}  // namespace

bool BlankText::isBlankCharacter(char32_t codePoint) {
    // Finds the first range that starts after the code point, so only the one before it can hold
    // it; this needs kBlank sorted. U+200B lands on 2000-200F and is blank, U+0041 lands on
    // 0020-0020 and is not.
    const auto* after = std::upper_bound(std::begin(kBlank), std::end(kBlank), codePoint,
                                         [](char32_t c, const Range& r) { return c < r.first; });
    return after != std::begin(kBlank) && codePoint <= std::prev(after)->last;
}

bool BlankText::isBlank(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t codePoint = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, text.at(++i));
        else if (c.isSurrogate())
            return false;  // a lone half of a pair
        if (!isBlankCharacter(codePoint)) return false;
    }
    return true;
}
