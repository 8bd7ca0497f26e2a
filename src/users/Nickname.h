#pragma once

#include <QString>

// The one rule of a nickname, on every road that names a person (账号设置, the registration's
// completion, 资料编辑, a social account's completion) and on the campus that keeps it: a display
// length (NSStringExtend::countWithTheString: 1 for a UTF-16 unit in U+0000..U+00FF, 2 for any
// other) of 4 to 10, and only the characters U+4E00..U+9FA5, ASCII letters, digits and "_". Each
// road says which part failed in the words of its screen, in its screen's order; the campus
// answers a refused nickname with the same words.
class Nickname final {
public:
    struct Check {
        bool lengthFits = false;
        bool charactersFit = false;
        bool passes() const { return lengthFits && charactersFit; }
    };
    static Check check(const QString& nickname);

    // Whose words: the account settings and the profile editor (the length first), or the
    // registration's completion (the characters first).
    enum class Road { Settings, Completion };
    // The words for a nickname the rule refuses; empty when it passes.
    static QString refusal(const QString& nickname, Road road);

    static constexpr int kMinDisplayLength = 4;
    static constexpr int kMaxDisplayLength = 10;
    static constexpr char kLengthWords[] = "昵称长度应为4-10";
    static constexpr char kCharactersWords[] = "昵称仅支持中文、字母、数字以及\"_\"。";
    static constexpr char kCompletionLengthWords[] = "昵称长度须为2-5个字";
    static constexpr char kCompletionCharactersWords[] = "昵称仅支持中文、字母、数字以及\"_\"";
};
