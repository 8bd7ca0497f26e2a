#pragma once

// Readable Qt texts in test failures. GoogleTest prints a type it has no printer for as its raw
// bytes ("24-byte object <...>"); every test source sees these (tests/CMakeLists.txt includes this
// header first), so a failed comparison of texts shows the texts. Control characters, quotes and
// backslashes are escaped; a QByteArray that is no UTF-8 shows its other bytes as \xNN.
#include <QByteArray>
#include <QString>

#include <ostream>

namespace testing_support {

// The UTF-8 bytes between quotes, escaped; valid says whether bytes >= 0x80 are text.
inline void printQuoted(const QByteArray& bytes, bool valid, std::ostream* out) {
    static const char kHex[] = "0123456789abcdef";
    *out << '"';
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                *out << "\\\"";
                break;
            case '\\':
                *out << "\\\\";
                break;
            case '\n':
                *out << "\\n";
                break;
            case '\r':
                *out << "\\r";
                break;
            case '\t':
                *out << "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && !valid))
                    *out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
                else
                    *out << ch;
        }
    }
    *out << '"';
}

}  // namespace testing_support

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    if (text.isNull()) {
        *out << "null QString";
        return;
    }
    testing_support::printQuoted(text.toUtf8(), true, out);
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    if (bytes.isNull()) {
        *out << "null QByteArray";
        return;
    }
    testing_support::printQuoted(bytes, QString::fromUtf8(bytes).toUtf8() == bytes, out);
}
QT_END_NAMESPACE
