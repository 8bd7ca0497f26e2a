#pragma once

#include <QRectF>
#include <QString>

namespace pf {
class Label;
}

// Label factories and fitting.
class UILabelExtend final {
public:
    // A new label (no superview): clear background, system font of the size, text colour from
    // the colour text when one is given, the number of lines and the alignment (0 left,
    // 1 centre, 2 right). The shorter forms use size 16, no colour, one line, left alignment.
    static pf::Label* labelFrame(const QRectF& frame, double size, const QString& color, int line,
                                 int alignment);
    static pf::Label* labelFrame(const QRectF& frame);
    static pf::Label* labelFrame(const QRectF& frame, double size);
    static pf::Label* labelFrame(const QRectF& frame, double size, const QString& color);
    static pf::Label* labelFrame(const QRectF& frame, double size, const QString& color, int line);

    // Width becomes the one-line width of the text, never more than the current width; 0 without
    // text. Origin and height stay.
    static void widthToFit(pf::Label* label);
    // Height becomes the text's height within the current width and height (never more than the
    // current height); 0 without text. Origin and width stay.
    static void heightToFit(pf::Label* label);
    // Set the frame to *frame, fit, and write the resulting frame back.
    static void widthToFitWithFrame(pf::Label* label, QRectF* frame);
    static void heightToFitWithFrame(pf::Label* label, QRectF* frame);
};
