/*
 * Builds labels from a frame and a few optional settings, and shrinks existing labels to their
 * text. The short factory forms call one another, each adding one default, until the full form
 * does the work. The fitting methods measure the text with the label's own font and only ever
 * reduce the frame.
 */
#include "kit/UILabelExtend.h"

#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

pf::Label* UILabelExtend::labelFrame(const QRectF& frame, double size, const QString& color, int line,
                                     int alignment) {
    auto* label = new pf::Label(frame);
    label->setBackgroundColor(QColor());
    label->setFont(pf::Font::systemFont(size));
    if (!color.isEmpty()) {
        // Colour text that does not parse to a valid colour is ignored, and the label keeps the
        // text colour it was created with.
        const QColor c = UIColorHex::hexChangeFloat(color);
        if (c.isValid()) label->setTextColor(c);
    }
    label->setNumberOfLines(line);
    label->setTextAlignment(alignment == 1   ? pf::TextAlignment::Center
                            : alignment == 2 ? pf::TextAlignment::Right
                                             : pf::TextAlignment::Left);
    return label;
}

pf::Label* UILabelExtend::labelFrame(const QRectF& frame) {
    return labelFrame(frame, kit::kDefaultLabelFontSize);
}

pf::Label* UILabelExtend::labelFrame(const QRectF& frame, double size) {
    return labelFrame(frame, size, QString());
}

pf::Label* UILabelExtend::labelFrame(const QRectF& frame, double size, const QString& color) {
    return labelFrame(frame, size, color, 1);
}

pf::Label* UILabelExtend::labelFrame(const QRectF& frame, double size, const QString& color, int line) {
    return labelFrame(frame, size, color, line, 0);
}

void UILabelExtend::widthToFit(pf::Label* label) {
    QRectF f = label->frame();
    const QString text = label->text();
    const double w = text.isEmpty() ? 0 : pf::Font::widthOfText(text, label->font());
    // In a frame 100 wide, text of 60 gives 60 and text of 140 stays at 100. A label reused for
    // longer text therefore needs its full frame set again first.
    f.setWidth(qMin(f.width(), w));
    label->setFrame(f);
}

void UILabelExtend::heightToFit(pf::Label* label) {
    QRectF f = label->frame();
    const QString text = label->text();
    double h = 0;
    if (!text.isEmpty()) {
        // Measured within the current width, so set the final width before fitting the height.
        h = pf::Font::sizeOfText(text, label->font(), f.size(), label->lineBreakMode()).height();
    }
    f.setHeight(qMin(f.height(), h));
    label->setFrame(f);
}

void UILabelExtend::widthToFitWithFrame(pf::Label* label, QRectF* frame) {
    // Restoring the caller's frame first undoes an earlier shrink; the pointer must not be null.
    label->setFrame(*frame);
    widthToFit(label);
    *frame = label->frame();
}

void UILabelExtend::heightToFitWithFrame(pf::Label* label, QRectF* frame) {
    label->setFrame(*frame);
    heightToFit(label);
    *frame = label->frame();
}
