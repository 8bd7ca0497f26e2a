#include "chat/GXChatTextMetrics.h"

#include "platform/Font.h"

#include <QTextLayout>

#include <cmath>

QSizeF GXChatTextMetrics::sizeWithString(const QString& text, const QFont& font, double width, int lines,
                                         double lineSpace) {
    if (text.isEmpty()) return {0, 0};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    double widest = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
        ++count;
        if (lines > 0 && count >= lines) break;
    }
    layout.endLayout();
    const double lineHeight = pf::Font::lineHeight(font);
    const double height = count * lineHeight + std::max(0, count - 1) * lineSpace;
    return {std::ceil(std::min(widest, width)), std::ceil(height)};
}

double GXChatTextMetrics::heightWithString(const QString& text, const QFont& font, double width, int lines,
                                           double lineSpace) {
    return sizeWithString(text, font, width, lines, lineSpace).height();
}
