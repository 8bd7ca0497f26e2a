/*
 * Takes an in-app link apart by position: pathParts cuts off the head and splits the rest, and the
 * constructor assigns the first three parts, ignoring further ones.
 */
#include "router/GXURLJump.h"

namespace {
const QLatin1String kSchemeSeparator("://");

QString trimSlashesAndSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto trimmed = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char(' '); };
    while (begin < end && trimmed(text.at(begin))) ++begin;
    while (end > begin && trimmed(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}
}  // namespace

QStringList GXURLJump::pathParts(const QString& string, QString* head) {
    QString rest = string;
    const qsizetype separator = string.indexOf(kSchemeSeparator);
    if (separator >= 0) {
        if (head) *head = string.left(separator);
        rest = string.mid(separator + kSchemeSeparator.size());
    }
    return trimSlashesAndSpaces(rest).split(QLatin1Char('/'));
}

GXURLJump::GXURLJump(const QString& string) {
    const QStringList parts = pathParts(string, &_head);
    if (parts.size() > 0) _domain = parts.at(0);
    if (parts.size() > 1) _module = parts.at(1);
    if (parts.size() > 2) _code = parts.at(2);
}
