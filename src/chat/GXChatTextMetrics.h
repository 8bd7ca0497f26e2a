#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// How much room a chat text takes: lines wrapped at the width, each line the font's height plus the
// line space between lines. lines 0 means no limit.
class GXChatTextMetrics final {
public:
    static QSizeF sizeWithString(const QString& text, const QFont& font, double width, int lines,
                                 double lineSpace);
    static double heightWithString(const QString& text, const QFont& font, double width, int lines,
                                   double lineSpace);
};
