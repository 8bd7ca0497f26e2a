// The checks the tours make on every screen they look at: text over text, text cut without "…",
// text too faint for what lies under it, pictures left on their placeholder.
#include "kit/GXCachedImageView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "support/TourDrawnAt.h"
#include "support/TourDriver.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

const QChar kEllipsis(0x2026);

// The contrast floor, in WCAG 2 contrast ratio, of every size of text: below 1.4:1 a student can
// hardly tell the text from what lies under it (white on light grey is 1.1:1). The lighter greys
// of the lists' times and counts (#cccccc on #f6f6f6, 1.49:1) stay above it.
constexpr double kContrastFloor = 1.4;

// Where a view's frame starts in the window (widgets sit at whole points; the rest is drawn on).
QPointF originIn(const pf::View* view, const QWidget* window) {
    return QPointF(view->mapTo(window, QPoint(0, 0))) + view->drawingOffset();
}

// What the widgets around a view let show of it, in window points, up to the list it scrolls in
// (a list showing part of a row scrolls, it does not cut) or the window.
QRectF shownArea(const pf::View* view, const QWidget* window) {
    QRectF rect(QPointF(view->mapTo(window, QPoint(0, 0))), QSizeF(view->size()));
    for (const QWidget* up = view->parentWidget(); up && up != window; up = up->parentWidget()) {
        // A list's own widgets (it and the one that holds its content) show what is scrolled in.
        if (qobject_cast<const pf::ScrollView*>(up) ||
            qobject_cast<const pf::ScrollView*>(up->parentWidget()))
            break;
        rect &= QRectF(QPointF(up->mapTo(window, QPoint(0, 0))), QSizeF(up->size()));
    }
    return rect;
}

// The same up to the window, lists included: what a student sees of it.
QRectF seenArea(const pf::View* view, const QWidget* window) {
    QRectF rect(QPointF(view->mapTo(window, QPoint(0, 0))), QSizeF(view->size()));
    for (const QWidget* up = view->parentWidget(); up && up != window; up = up->parentWidget())
        rect &= QRectF(QPointF(up->mapTo(window, QPoint(0, 0))), QSizeF(up->size()));
    return rect & QRectF(window->rect());
}

// Whether a widget draws over what lies under it: a panel, a dimmed sheet, a picture. A label's
// own background counts only when labelsDraw (two texts over each other are looked at as such).
bool draws(const QWidget* widget, bool labelsDraw) {
    auto* view = qobject_cast<const pf::View*>(widget);
    if (!view) return true;
    // A see-through view (a tile's pressed mask until a touch) draws nothing.
    if (view->effectiveAlpha() < 0.01) return false;
    if (!labelsDraw && qobject_cast<const pf::Label*>(view)) return false;
    if (auto* image = qobject_cast<const pf::ImageView*>(view)) {
        if (!image->image().isNull()) return true;
    }
    if (auto* button = qobject_cast<const pf::Button*>(view)) {
        if (!button->currentBackgroundImage().isNull()) return true;
    }
    return view->backgroundColor().isValid() && view->backgroundColor().alpha() > 0;
}

// Whether something that draws lies over a text's label at a point of the window: the widget on
// top there or one holding it, up to what holds the label (a see-through list column on a dimmed
// sheet still lies on the sheet). A student reads what is on top; a text under it is not looked at.
bool covered(const pf::Label* label, const QPointF& point, const QWidget* window, bool labelsDraw = true) {
    for (const QWidget* up = drawnAt(window, point.toPoint()); up && up != window; up = up->parentWidget()) {
        if (up == label || up->isAncestorOf(label)) return false;
        if (draws(up, labelsDraw)) return true;
        // A see-through view on top may lie on a picture or panel of its own beside it (a room's
        // notice text on its background picture): that covers the point as well, where it lies
        // above the text's own branch (a tile's poster under its title and badge does not).
        const QWidget* parent = up->parentWidget();
        if (!parent) continue;
        const QObjectList& children = parent->children();
        qsizetype above = 0;  // siblings before this index lie under the text's branch
        for (qsizetype i = 0; i < children.size(); ++i) {
            const auto* branch = qobject_cast<const QWidget*>(children.at(i));
            if (branch && (branch == label || branch->isAncestorOf(label))) above = i + 1;
        }
        for (qsizetype i = above; i < children.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(children.at(i));
            if (!sibling || sibling == up || sibling->isWindow() || !sibling->isVisible()) continue;
            if (sibling->rect().contains(sibling->mapFrom(window, point.toPoint())) &&
                draws(sibling, labelsDraw))
                return true;
        }
    }
    return false;
}

// The parts of a text's line that nothing lies over (a toast over half a row's title leaves the
// other half to be read), looked at every few points along its middle. Another text over it,
// background and all, is text over text: that part stays.
QList<QRectF> uncoveredParts(const pf::Label* label, const QRectF& line, const QWidget* window) {
    constexpr double kStep = 4;
    QList<QRectF> parts;
    double start = -1;
    const double y = line.center().y();
    for (double x = line.left();; x = std::min(x + kStep, line.right())) {
        const bool last = x >= line.right();
        const bool open = !covered(label, QPointF(last ? x - 0.5 : x, y), window, false);
        if (open && start < 0) start = x;
        if ((!open || last) && start >= 0) {
            const double end = open ? line.right() : x;
            if (end > start) parts << QRectF(start, line.top(), end - start, line.height());
            start = -1;
        }
        if (last) break;
    }
    return parts;
}

// Where a picture placed at rect draws something: the bounds of its pixels that are not clear (a
// tab's icon within its clear tab-sized picture).
QRectF inked(const QImage& pixels, const QRectF& rect) {
    if (pixels.isNull() || !pixels.hasAlphaChannel()) return rect;
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(pixels.pixel(x, y)) < 32) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const double sx = rect.width() / pixels.width();
    const double sy = rect.height() / pixels.height();
    return QRectF(rect.left() + left * sx, rect.top() + top * sy, (right - left + 1) * sx,
                  (bottom - top + 1) * sy);
}

// Whether a text lies on something of its own that draws, above another view (a count on its red
// badge, a title on its button's background): that view's picture does not show under the text.
bool onOwnBacking(const pf::Label* label, const QWidget* other) {
    for (const QWidget* up = label; up && !up->isAncestorOf(other); up = up->parentWidget())
        if (draws(up, true)) return true;
    return false;
}

// Whether a label is a running text: one line, drawn whole, wider than the box that clips it on
// purpose (a notice that moves back and forth across a button); it shows a part at a time.
bool running(const pf::Label* label, const pf::Label::Drawn& drawn, const QWidget* window) {
    if (drawn.lines.size() != 1 || drawn.text != label->text()) return false;
    for (const QWidget* up = label->parentWidget(); up && up != window; up = up->parentWidget()) {
        auto* box = qobject_cast<const pf::View*>(up);
        if (box && box->clipsToBounds()) return label->frame().width() > box->frame().width();
    }
    return false;
}

// WCAG 2 relative luminance and contrast.
double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blend(const QColor& over, double alpha, const QColor& under) {
    return QColor::fromRgbF(float(over.redF() * alpha + under.redF() * (1 - alpha)),
                            float(over.greenF() * alpha + under.greenF() * (1 - alpha)),
                            float(over.blueF() * alpha + under.blueF() * (1 - alpha)));
}

// The mean colour of the picture's pixels inside the rectangles (window points).
QColor meanColour(const QImage& picture, const QList<QRectF>& rects) {
    const double scale = picture.devicePixelRatio();
    double r = 0, g = 0, b = 0;
    qint64 n = 0;
    for (const QRectF& rect : rects) {
        const QRect pixels =
            QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect() & picture.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                r += c.redF(), g += c.greenF(), b += c.blueF(), ++n;
            }
        }
    }
    if (n == 0) return {};
    return QColor::fromRgbF(float(r / n), float(g / n), float(b / n));
}

QString quoted(const QString& text) { return QStringLiteral("\"%1\"").arg(QString(text).replace('\n', ' ')); }

struct Text {
    pf::Label* label;
    QString drawn;
    QList<QRectF> lines;  // window points, as far as they show
    double lineHeight;
};

// Whether two lines share more than a sliver: glyphs of one stand in the other.
bool collide(const QRectF& a, const QRectF& b, double lineHeight) {
    const QRectF both = a & b;
    return both.width() >= 3 && both.height() >= 0.3 * lineHeight;
}

// The picture of a view that has an address: the placeholder (or nothing) while no download runs.
bool leftOnPlaceholder(const GXCachedImageView* view) {
    if (view->request()) return false;
    const pf::Image shown = view->imgView()->image();
    if (shown.isNull()) return true;
    const qint64 key = shown.pixels().cacheKey();
    if (!view->defaultImage().isNull() && key == view->defaultImage().pixels().cacheKey()) return true;
    // A picture given in place of the address: the address is never shown.
    return !view->image().isNull() && key == view->image().pixels().cacheKey();
}

}  // namespace

void TourDriver::look() {
    pf::Window* const win = window();
    if (!win) return;
    const QString screen = screenClass();
    ++_looks.looks;
    if (!_looks.screens.contains(screen)) _looks.screens << screen;
    bool found = false;
    const auto note = [&found](QStringList& list, const QString& line) {
        if (!list.contains(line)) list << line, found = true;
    };

    const QList<pf::View*> views = visibleViews();
    QList<Text> texts;
    for (pf::View* view : views) {
        auto* label = qobject_cast<pf::Label*>(view);
        if (!label || label->text().trimmed().isEmpty()) continue;
        const pf::Label::Drawn drawn = label->drawn();
        if (drawn.lines.isEmpty()) continue;
        ++_looks.labels;
        const QPointF origin = originIn(label, win);
        const QRectF shown = shownArea(label, win);
        Text text{label, drawn.text, {}, pf::Font::lineHeight(label->font()) * drawn.scale};
        for (const QRectF& line : drawn.lines) {
            // A line of white space draws nothing.
            if (line.width() < 0.5) continue;
            const QRectF inWindow = line.translated(origin);
            // Glyphs past what the views around show: cut with no "…" (a line's box holds some
            // room above and below its glyphs).
            const QRectF kept = inWindow & shown;
            const bool cutAcross = inWindow.width() - kept.width() > 1;
            const bool cutDown = inWindow.height() - kept.height() > 0.35 * inWindow.height();
            // A running text (a notice going back and forth across its box) shows a part at a time.
            if ((kept.isEmpty() || cutAcross || cutDown) && !(cutAcross && running(label, drawn, win))) {
                note(_looks.unellipsized,
                     QStringLiteral("%1: %2 is drawn past the %3 of what shows it (%4 × %5)")
                         .arg(screen, quoted(label->text()),
                              cutAcross ? QStringLiteral("sides") : QStringLiteral("top or bottom"))
                         .arg(shown.width())
                         .arg(shown.height()));
            }
            const QRectF seen = inWindow & seenArea(label, win);
            if (!seen.isEmpty()) text.lines << uncoveredParts(label, seen, win);
        }
        // Lines left out with no "…" to say so.
        if (drawn.text != label->text() && !drawn.text.contains(kEllipsis)) {
            QString whole = label->text();
            whole.replace('\n', QString());
            if (drawn.text != whole)
                note(_looks.unellipsized, QStringLiteral("%1: %2 draws only %3")
                                              .arg(screen, quoted(label->text()), quoted(drawn.text)));
        }
        if (!text.lines.isEmpty()) texts << text;
    }

    // Text over text.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const Text& a = texts.at(i);
            const Text& b = texts.at(j);
            bool hit = false;
            for (const QRectF& la : a.lines) {
                for (const QRectF& lb : b.lines) {
                    // Where one of them lies under something else that draws (a floating button
                    // with its count on top), only that one shows there.
                    const QPointF both = (la & lb).center();
                    hit = hit || (collide(la, lb, std::min(a.lineHeight, b.lineHeight)) &&
                                  !covered(a.label, both, win, false) && !covered(b.label, both, win, false));
                }
            }
            if (hit)
                note(_looks.overlaps, QStringLiteral("%1: %2 and %3 are drawn over each other")
                                          .arg(screen, quoted(a.drawn), quoted(b.drawn)));
        }
    }
    // A text over a button's picture: its own title, or any text lying over another button's
    // (a field's search button left half seen beside the bar, under a cancel button's title).
    for (pf::View* view : views) {
        auto* button = qobject_cast<pf::Button*>(view);
        if (!button || button->currentImage().isNull() || button->effectiveAlpha() < 0.05) continue;
        pf::ImageView* image = button->imageView();
        if (image->isHidden()) continue;
        const QRectF placed =
            pf::ImageView::imageRect(image->image().size(), image->bounds(), image->contentMode())
                .translated(originIn(image, win));
        const QRectF picture = inked(image->image().pixels(), placed) & seenArea(image, win);
        for (const Text& text : texts) {
            const bool own = text.label == button->titleLabel();
            if (own && button->currentTitle().trimmed().isEmpty()) continue;
            if (!own && (text.label->isAncestorOf(button) || button->isAncestorOf(text.label) ||
                         onOwnBacking(text.label, button)))
                continue;
            bool hit = false;
            for (const QRectF& line : text.lines) {
                const QRectF both = line & picture;
                if (both.width() < 2 || both.height() < 2) continue;
                // Another button's picture over the text (a floating button) hides it; a text
                // drawn over the picture is what runs into it.
                const QWidget* top = own ? nullptr : drawnAt(win, both.center().toPoint());
                hit = hit || own || top == text.label || text.label->isAncestorOf(top);
            }
            if (hit && own)
                note(_looks.overlaps, QStringLiteral("%1: the button's title %2 is drawn over its picture")
                                          .arg(screen, quoted(text.drawn)));
            else if (hit)
                note(_looks.overlaps, QStringLiteral("%1: %2 is drawn over the picture of another button")
                                          .arg(screen, quoted(text.drawn)));
        }
    }

    // Contrast: what lies under each text, drawn without the texts (their backgrounds stay).
    if (!texts.isEmpty()) {
        struct Saved {
            pf::Label* label;
            QColor color, highlighted, shadow;
            QList<pf::Label::Run> runs;
        };
        QList<Saved> saved;
        const QColor none(0, 0, 0, 0);
        for (const Text& text : texts) {
            pf::Label* label = text.label;
            saved.append({label, label->textColor(), label->highlightedTextColor(), label->shadowColor(),
                          label->runs()});
            QList<pf::Label::Run> runs = label->runs();
            for (pf::Label::Run& run : runs) run.color = none, run.strikeThroughColor = none;
            label->setTextColor(none);
            if (label->highlightedTextColor().isValid()) label->setHighlightedTextColor(none);
            label->setShadowColor(QColor());
            label->setRuns(runs);
        }
        const QImage under = pf::Render::toImage(win);
        for (const Saved& s : saved) {
            s.label->setTextColor(s.color);
            s.label->setHighlightedTextColor(s.highlighted);
            s.label->setShadowColor(s.shadow);
            s.label->setRuns(s.runs);
        }
        for (const Text& text : texts) {
            pf::Label* label = text.label;
            // A text fading in or out (a toast, a tip) is looked at once it stands.
            if (label->effectiveAlpha() < 0.99) continue;
            const QColor background = meanColour(under, text.lines);
            if (!background.isValid()) continue;
            const QColor ink = label->isHighlighted() && label->highlightedTextColor().isValid()
                                   ? label->highlightedTextColor()
                                   : label->textColor();
            const QColor drawn = blend(ink, ink.alphaF() * label->effectiveAlpha(), background);
            const double ratio = contrast(drawn, background);
            const double floor = kContrastFloor;
            if (ratio < floor)
                note(_looks.faint, QStringLiteral("%1: %2 in %3 on %4: contrast %5:1, under %6:1")
                                       .arg(screen, quoted(text.drawn), drawn.name(), background.name())
                                       .arg(ratio, 0, 'f', 2)
                                       .arg(floor, 0, 'f', 1));
        }
    }

    // Pictures with an address.
    for (pf::View* view : win->findChildren<pf::View*>()) {
        auto* picture = qobject_cast<GXCachedImageView*>(view);
        if (!picture || picture->url().isEmpty() || !isVisible(picture)) continue;
        ++_looks.pictures;
        if (leftOnPlaceholder(picture))
            note(_looks.loading, QStringLiteral("%1: the picture %2 still shows its placeholder")
                                     .arg(screen, picture->url().toString()));
    }
    if (found) _looks.faulty << pf::Render::toImage(win);
}

}  // namespace testing_support
