#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

class KeyedArchive;

// A campus activity as an activity item names it.
struct GXExercise {
    QString exerciseid;
    QString name;
    // The poster once loaded; only decoding restores it.
    QImage poster;
    QUrl urlPoster;

    static std::optional<GXExercise> exerciseFromDic(const QVariant& dic);
    // Keys "exerciseid", "name", "poster", "urlposter".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXExercise initWithCoder(const KeyedArchive& coder);
};
