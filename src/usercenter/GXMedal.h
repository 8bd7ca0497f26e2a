#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A medal or a kind of certification, as the description lists give it. Missing, null and empty
// values stay null.
class GXMedal final {
public:
    QString iconurl;     // "url"
    QString name;        // "name"
    QString desc;        // "desc"
    QString obtainDesc;  // "descGetmethod"

    // Nothing for a null or missing entry; an entry that is no object gives an empty medal.
    static std::optional<GXMedal> medalFromDic(const QVariant& dictionary);
};

// One level of the points system: level, rank, medal and points.
class GXGrade final {
public:
    QString level;  // "level"
    QString rank;   // "rank"
    QString medal;  // "medal"
    QString score;  // "score"

    // Nothing for a null or missing entry.
    static std::optional<GXGrade> gradeFromDic(const QVariant& dictionary);
};
