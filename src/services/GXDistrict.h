#pragma once

#include <QList>
#include <QString>

#include <memory>

// A district of the district database: a province or province-level city (level 1) with the
// districts under it.
class GXDistrict final {
public:
    QString code;        // the district code as decimal text
    QString name;        // null when the database has none
    unsigned level = 0;  // 1 marks a top-level district
    QString parentcode;  // null when the database has none
    QList<std::shared_ptr<GXDistrict>> arrSubs;
};
