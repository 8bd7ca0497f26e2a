#pragma once

#include <QStringView>

// The one blank rule of texts people write to others (comments, chat texts): a text is blank when
// every character of it is white space or an invisible format character, so that nothing of it
// would show. The characters are Unicode's White_Space and Default_Ignorable_Code_Point, listed
// here as code points so that every reader of such texts (the chat server's too) can match them:
//   white space   U+0009-000D, U+0020, U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029,
//                 U+202F, U+205F, U+3000
//   invisible     U+00AD, U+034F, U+061C, U+115F, U+1160, U+17B4, U+17B5, U+180B-180F,
//                 U+200B-200F, U+202A-202E, U+2060-206F, U+3164, U+FE00-FE0F, U+FEFF, U+FFA0,
//                 U+FFF0-FFF8, U+1BCA0-1BCA3, U+1D173-1D17A, U+E0000-E0FFF
// An empty text is blank. A text with any other character (a letter, an emoji, a lone half of a
// surrogate pair) is not.
class BlankText final {
public:
    static bool isBlankCharacter(char32_t codePoint);
    static bool isBlank(QStringView text);
};
