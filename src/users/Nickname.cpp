/*
 * Tests a nickname's display length and its characters independently, then lets refusal choose the
 * words for the part that the calling screen reports first.
 */
#include "users/Nickname.h"

#include "platform/NSStringExtend.h"

#include <QRegularExpression>

Nickname::Check Nickname::check(const QString& nickname) {
    static const QRegularExpression allowed(QStringLiteral("^[\\x{4e00}-\\x{9fa5}a-zA-Z0-9_]+$"));
    // Display length differs from size(): five Chinese characters count 10 and fit, while "abc"
    // counts 3 and does not.
    const int length = NSStringExtend::countWithTheString(nickname);
    return {length >= kMinDisplayLength && length <= kMaxDisplayLength, allowed.match(nickname).hasMatch()};
}

// The order matters when both parts fail: "a-b" counts 3 and holds a "-", so Settings reports the
// length and Completion the characters.
QString Nickname::refusal(const QString& nickname, Road road) {
    const Check c = check(nickname);
    if (road == Road::Completion) {
        if (!c.charactersFit) return QString::fromUtf8(kCompletionCharactersWords);
        if (!c.lengthFits) return QString::fromUtf8(kCompletionLengthWords);
        return {};
    }
    if (!c.lengthFits) return QString::fromUtf8(kLengthWords);
    if (!c.charactersFit) return QString::fromUtf8(kCharactersWords);
    return {};
}
