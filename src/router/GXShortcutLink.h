#pragma once

#include <QString>

// What the link router reads of a home shortcut: its link, its title and, for announcement
// shortcuts, the announcement app id. The home folder's shortcut model hands these over.
struct GXShortcutLink {
    QString url;
    QString name;
    qint64 appid = 0;
};
