#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A circle category.
struct GXCircleClassification {
    QString code;
    QString name;
    int count = 0;
    QString desc;

    // Nothing for a missing dictionary.
    static std::optional<GXCircleClassification> classficationFromDic(const QVariant& dic);
};
