#pragma once

#include <QVariant>

#include <optional>

// The user's department: name and code as the server sends them (null when missing).
class GXAcademy final {
public:
    QVariant name;
    QVariant code;

    // A department of a reply entry ("codeDepartment", "nameDepartment"); none for a missing or
    // null entry.
    static std::optional<GXAcademy> academyFromDic(const QVariant& dictionary);
    // The same department: both codes absent (missing, null or empty text), or equal texts.
    bool isEqualToAcademy(const GXAcademy& other) const;
};
