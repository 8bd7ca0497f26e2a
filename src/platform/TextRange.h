#pragma once

#include <QString>

namespace pf {

// A stretch of a text: where it starts and how many characters (UTF-16 units) it covers.
struct TextRange {
    int location = 0;
    int length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;

    // The stretch of before that an edit replaced to give after (between their common prefix and
    // suffix), and the text that took its place.
    static TextRange replaced(const QString& before, const QString& after, QString* replacement) {
        int prefix = 0;
        const int common = int(qMin(before.size(), after.size()));
        while (prefix < common && before[prefix] == after[prefix]) ++prefix;
        int suffix = 0;
        while (suffix < common - prefix &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        if (replacement) *replacement = after.mid(prefix, after.size() - prefix - suffix);
        return TextRange{prefix, int(before.size()) - prefix - suffix};
    }
};

}  // namespace pf
