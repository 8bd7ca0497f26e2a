#pragma once

#include <QVariant>

// The user's department: name and code as the server sends them (null when missing).
class GXAcademy final {
public:
    QVariant name;
    QVariant code;
};
