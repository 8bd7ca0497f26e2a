#pragma once

#include <QString>

// A toast shortcut: the title and the delay are not used.
class MessageAlert final {
public:
    static void Alert(const QString& title, const QString& text);
    static void Alert(const QString& title, const QString& text, double delay);
};
