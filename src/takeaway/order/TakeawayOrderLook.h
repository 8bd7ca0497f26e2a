#pragma once

#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QFontMetricsF>
#include <QString>

#include <optional>
#include <string>

// The look shared by the order screens: colours by their hex text, pictures stretched with caps,
// labels in one line, and the height of a text in a width.
namespace TakeawayOrderLook {

// A wire text, empty when absent.
inline QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

inline QColor hex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

// A picture by its file name ("com_bg_line.png" and "com_bg_line" name the same picture).
inline pf::Image picture(const QString& name) {
    QString base = name;
    if (base.endsWith(QLatin1String(".png"))) base.chop(4);
    return pf::Image::named(base);
}

inline pf::Image stretched(const QString& name, double cap = 5) {
    return picture(name).resizable(pf::EdgeInsets(cap, cap, cap, cap));
}

inline pf::Image rowBackground(const QString& name) {
    return picture(name).resizable(pf::EdgeInsets(4, 0, 4, 0));
}

inline pf::Label* label(pf::View* parent, const QRectF& frame, double fontSize, const char* colour) {
    auto* label = new pf::Label(frame, parent);
    label->setFont(pf::Font::systemFont(fontSize));
    label->setTextColor(hex(colour));
    label->setBackgroundColor(Qt::transparent);
    return label;
}

inline pf::ImageView* imageView(pf::View* parent, const QRectF& frame, const pf::Image& image) {
    auto* view = new pf::ImageView(frame, parent);
    view->setImage(image);
    return view;
}

// The height of a text wrapped in a width.
inline double textHeight(const QString& text, const QFont& font, double width) {
    if (text.isEmpty()) return 0;
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, text)
        .height();
}

// A coloured stretch of a label's text.
inline pf::Label::Run run(int start, int length, const QColor& colour) {
    pf::Label::Run r;
    r.start = start;
    r.length = length;
    r.color = colour;
    return r;
}

inline pf::Label::Run run(int start, int length, const QColor& colour, const QFont& font) {
    pf::Label::Run r = run(start, length, colour);
    r.font = font;
    r.hasFont = true;
    return r;
}

}  // namespace TakeawayOrderLook
