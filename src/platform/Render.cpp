#include "platform/Render.h"

#include "platform/View.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace pf {

namespace {

// Draws a widget and, for a view, each shown subview at its exact frame (half points are whole
// pixels at scale 2), clipped to that frame as its widget clips it. A widget that is not a view (a
// text editor, a web page, a system button), and a view whose subviews all stand on whole points,
// draws itself and its children in one go where Qt places them.
bool whole(double v) { return v == std::floor(v); }

// Whether every view under widget stands on whole points in its superview (then Qt's own drawing
// of the children, at their widget geometry, puts each where its frame says).
bool onWholePoints(const QWidget* widget) {
    const auto* view = qobject_cast<const View*>(widget);
    if (!view) return true;
    const QPointF contentOffset = view->bounds().topLeft();
    for (const QObject* child : widget->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w || w->isWindow() || w->isHidden()) continue;
        if (const auto* subview = qobject_cast<const View*>(w)) {
            const QRectF f = subview->frame().translated(-contentOffset);
            if (!whole(f.x()) || !whole(f.y()) || !whole(f.width()) || !whole(f.height())) return false;
        }
        if (!onWholePoints(w)) return false;
    }
    return true;
}

void drawTree(QPainter& painter, QWidget* widget, QWidget::RenderFlags flags) {
    auto* view = qobject_cast<View*>(widget);
    if (!view || onWholePoints(view)) {
        widget->render(&painter, QPoint(), QRegion(), flags | QWidget::DrawChildren);
        return;
    }
    widget->render(&painter, QPoint(), QRegion(), flags);
    const QPointF contentOffset = view->bounds().topLeft();
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || w->isHidden()) continue;
        QRectF place(QPointF(w->pos()), QSizeF(w->size()));
        if (auto* subview = qobject_cast<View*>(w)) place = subview->frame().translated(-contentOffset);
        // Scrolled out of sight or outside its superview: nothing of it shows.
        if (!painter.clipBoundingRect().intersects(place)) continue;
        painter.save();
        painter.translate(place.topLeft());
        painter.setClipRect(QRectF(QPointF(), place.size()), Qt::IntersectClip);
        drawTree(painter, w, {});
        painter.restore();
    }
}

}  // namespace

QImage Render::toImage(QWidget* widget, double scale, bool windowBackground) {
    if (!widget || widget->width() <= 0 || widget->height() <= 0) return {};
    const QSize pixels(int(std::ceil(widget->width() * scale)), int(std::ceil(widget->height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->ensurePolished();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(QRectF(QPointF(), QSizeF(widget->size())));
    drawTree(painter, widget, windowBackground ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    painter.end();
    return image;
}

bool Render::toPng(QWidget* widget, const QString& path, double scale) {
    const QImage image = toImage(widget, scale);
    return !image.isNull() && image.save(path, "png");
}

bool Render::isBlank(const QImage& image) {
    if (image.isNull()) return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] != first) return false;
    }
    return true;
}

}  // namespace pf
