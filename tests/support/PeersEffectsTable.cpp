/*
 * Turns a Markdown table into a list of call keys and answers whether a given call is among them.
 * The parser walks the first cell of each row, where backquoted pieces are names and the prose
 * between them says which service owns the next ones; queries are reduced to the same key form and
 * compared entry by entry. Problems are kept as text in the table instead of being thrown, and
 * entries read before a bad name stay in it, so error() has to be checked before an answer is
 * relied on.
 */
#include "support/PeersEffectsTable.h"

#include <QFile>
#include <QRegularExpression>

namespace testing_support {

namespace {

constexpr char kHeading[] = "## What each action changes";
constexpr QChar kEllipsis(0x2026);

// The Thrift services as the table's prose names them.
const QList<QPair<QString, QString>>& thriftWords() {
    static const QList<QPair<QString, QString>> words{
        {"identity", "oIdentityService"},   {"grades", "oScoreService"},
        {"news", "oNewsService"},           {"announcements", "oAnnouncementService"},
        {"cart", "oCartService"},           {"orders", "oOrderService"},
        {"receiving", "oReceivingService"}, {"image lists", "oImageListService"},
        {"goods", "oProductService"},
    };
    return words;
}

// The service a stretch of prose ends with ("postService ", "Thrift cart ", "the receiving's "), or
// an empty string: a service named inside the prose does not own the calls after it.
QString serviceEnding(const QString& prose) {
    // The service must stand at the very end, but for spaces and one open parenthesis:
    // `postService (` gives `postService`, `postService then ` gives nothing.
    static const QRegularExpression community(QStringLiteral("\\b([a-z][A-Za-z]*Service)\\s*\\(?$"));
    if (const auto match = community.match(prose); match.hasMatch()) return match.captured(1);
    for (const auto& [word, name] : thriftWords()) {
        const QRegularExpression ending("\\b" + QRegularExpression::escape(word) + "('s)?\\s*$");
        if (ending.match(prose).hasMatch()) return name;
    }
    return {};
}

}  // namespace

QString PeersEffectsTable::keyOfPath(const QString& path) {
    // Not anchored at the end, so what follows the method name is dropped:
    // `/sid/postService/vid/setFavorite/x` becomes `postService.setFavorite`. The Thrift pattern
    // has to fit the whole path.
    static const QRegularExpression community(QStringLiteral("^/sid/([A-Za-z]+)/vid/([A-Za-z0-9]+)"));
    static const QRegularExpression thrift(QStringLiteral("^/service/(o[A-Za-z]+Service)$"));
    if (const auto match = community.match(path); match.hasMatch())
        return match.captured(1) + '.' + match.captured(2);
    if (const auto match = thrift.match(path); match.hasMatch()) return match.captured(1);
    return path;
}

PeersEffectsTable PeersEffectsTable::fromMarkdown(const QString& text) {
    PeersEffectsTable table;
    const QStringList lines = text.split('\n');
    qsizetype line = 0;
    while (line < lines.size() && !lines[line].startsWith(QLatin1String(kHeading))) ++line;
    while (line < lines.size() && !lines[line].startsWith(QLatin1String("| Endpoint |"))) ++line;
    // The second search goes on from where the first stopped, so this one check covers both a
    // missing heading and a missing table.
    if (line >= lines.size()) {
        table._error = "no table under \"" + QString::fromLatin1(kHeading) + "\"";
        return table;
    }
    line += 2;  // the head and its rule
    static const QRegularExpression method(QStringLiteral("^[a-z][A-Za-z0-9]*(\\(s\\))?(\u2026)?$"));
    static const QRegularExpression dotted(QStringLiteral("^o[A-Za-z]+Service\\.[a-z][A-Za-z0-9]*$"));
    static const QRegularExpression service(QStringLiteral("^o?[A-Za-z]+Service$"));
    for (; line < lines.size() && lines[line].startsWith('|'); ++line) {
        const QString cell = lines[line].section('|', 1, 1).trimmed();
        // Odd pieces were between backquotes, even ones are prose. "cart `addItem`,
        // `updateItem(s)`" gives `oCartService.addItem` and `oCartService.updateItem(s)`: the
        // comma names no service, so the context stays until other prose replaces it or the row
        // ends.
        const QStringList parts = cell.split('`');
        QString context;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& part = parts[i];
            if (i % 2 == 0) {
                const QString named = serviceEnding(part);
                if (!named.isEmpty()) context = named;
                continue;
            }
            const auto add = [&](const QString& key) { table._entries.push_back({key, cell}); };
            if (part.startsWith('/')) {
                add(keyOfPath(part));
            } else if (dotted.match(part).hasMatch()) {
                add(part);
            } else if (service.match(part).hasMatch()) {
                // Has to be tried before the method pattern, which a name like `oCartService` fits
                // as well. It does not become the context for later names; only prose does.
                add(part + ".*");
            } else if (method.match(part).hasMatch()) {
                if (context.isEmpty()) {
                    table._error = "no service before `" + part + "` in: " + cell;
                    return table;
                }
                add(context + '.' + part);
            } else {
                table._error = "`" + part + "` is neither a call nor a path, in: " + cell;
                return table;
            }
        }
    }
    if (table._entries.empty()) table._error = "the table names no call";
    return table;
}

const PeersEffectsTable& PeersEffectsTable::shared() {
    // Runs once per process, so a failed read is kept too and not tried again.
    static const PeersEffectsTable table = [] {
        QFile file(QStringLiteral(CAMPUS_PEERS_DOC));
        if (!file.open(QIODevice::ReadOnly)) {
            PeersEffectsTable unread;
            unread._error = "cannot read " + file.fileName() + ": " + file.errorString();
            return unread;
        }
        return fromMarkdown(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

bool PeersEffectsTable::matches(const Entry& entry, const QString& key) {
    // `oShareService.*` matches the bare `oShareService`, which keyOfPath() gives for a Thrift
    // path, and anything starting with `oShareService.`; keeping the dot shuts out services whose
    // names merely begin the same.
    if (entry.key.endsWith(QStringLiteral(".*")))
        return key == entry.key.chopped(2) || key.startsWith(entry.key.chopped(1));
    if (entry.key.endsWith(kEllipsis)) return key.startsWith(entry.key.chopped(1));
    if (entry.key.endsWith(QStringLiteral("(s)"))) {
        const QString one = entry.key.chopped(3);
        return key == one || key == one + 's';
    }
    return key == entry.key;
}

bool PeersEffectsTable::changesPath(const QString& path) const {
    // A Thrift path carries no method, so its key is the bare service and an entry such as
    // `oCartService.addItem` does not match it; changes() is the query for single Thrift calls.
    const QString key = keyOfPath(path);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return matches(entry, key); });
}

bool PeersEffectsTable::changes(const QString& service, const QString& method) const {
    const QString key = service + '.' + method;
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return matches(entry, key); });
}

}  // namespace testing_support
