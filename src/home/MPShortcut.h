#pragma once

#include <QString>
#include <QVariantMap>

// A shortcut of the home page's grid, as the home reply gives it. All fields are text.
class MPShortcut {
public:
    MPShortcut() = default;
    explicit MPShortcut(const QVariantMap& dic);
    virtual ~MPShortcut() = default;

    // The cached form under the keys "code", "name", "desc", "iconurl", "url", "position",
    // "msgflag".
    virtual QVariantMap archived() const;
    void readArchive(const QVariantMap& archive);

    // The tile shows its "new" badge exactly while this is true.
    bool showsBadge() const { return msgFlag.toInt() != 0; }

    QString code;  // sent as "id" when a tap is recorded
    QString name;
    QString desc;
    QString iconurl;
    QString url;       // the link, which also decides the unread count the tile shows
    QString position;  // as given; the grid follows the reply's order
    QString msgFlag;   // badge flag: non-zero integer value shows the badge
};
