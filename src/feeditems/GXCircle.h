#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

class KeyedArchive;

// A circle as a feed item names it.
struct GXCircle {
    QString circleid;
    QString name;
    // The icon once a view loaded it; never parsed.
    QImage head;
    // Set only from a non-empty "iconCircle".
    QUrl urlHead;

    // None for anything that is not a dictionary.
    static std::optional<GXCircle> circleFromDic(const QVariant& dic);
    // Keys "circleid", "name", "head", "urlhead".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXCircle initWithCoder(const KeyedArchive& coder);
};
