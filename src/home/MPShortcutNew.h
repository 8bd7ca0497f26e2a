#pragma once

#include "home/MPShortcut.h"

#include <QList>
#include <QtGlobal>

#include <memory>

// A home shortcut with the announcement application it stands for ("idApp"; 0 when missing).
class MPShortcutNew final : public MPShortcut {
public:
    MPShortcutNew() = default;
    explicit MPShortcutNew(const QVariantMap& dic);

    // The base keys, then "appid".
    QVariantMap archived() const override;
    static MPShortcutNew fromArchive(const QVariantMap& archive);

    qint64 appid = 0;
};

// Shared: a tile and an unread-count answer update the record the page holds.
using MPShortcutList = QList<std::shared_ptr<MPShortcutNew>>;
