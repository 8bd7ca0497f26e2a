#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

// docs/peers.md's table "What each action changes, and where it shows", read from the file: the
// calls it names in its first column are the calls that change something at the server; any other
// only reads. A name is `method` after the service it belongs to (a community service named
// `…Service`, or a Thrift service by its word: identity, grades, news, announcements, cart, orders,
// receiving, image lists, goods), `oService.method`, a whole service `oService`, or a path; an
// ellipsis ends a prefix and "(s)" adds the plural. The same call may stand in several rows.
class PeersEffectsTable final {
public:
    struct Entry {
        // "postService.setFavorite", "oCartService.addItem", "oCartService.updateItem(s)" (either),
        // "oOrderService.batch…" (a prefix), "oShareService.*" (every call), "/sns/login".
        QString key;
        QString cell;  // the first cell of its row, for messages
    };

    // The table of the source tree's docs/peers.md, read once.
    static const PeersEffectsTable& shared();
    // Reads a Markdown text; a text without the table leaves error() set.
    static PeersEffectsTable fromMarkdown(const QString& text);

    QString error() const { return _error; }
    const std::vector<Entry>& entries() const { return _entries; }

    // The key of a request's path: "/sid/<service>/vid/<method>…" is "<service>.<method>", a Thrift
    // service's "/service/<oService>" is "<oService>" (all of its calls), any other path itself.
    static QString keyOfPath(const QString& path);
    // Whether the table names the call: a community path or a Thrift service and method.
    bool changesPath(const QString& path) const;
    bool changes(const QString& service, const QString& method) const;
    // Whether an entry names that key (the entry's own prefix or whole service taken into account).
    static bool matches(const Entry& entry, const QString& key);

private:
    QString _error;
    std::vector<Entry> _entries;
};

}  // namespace testing_support
