#include "platform/Render.h"

#include "platform/View.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace pf {

QImage Render::toImage(QWidget* widget, double scale, bool windowBackground) {
    if (!widget || widget->width() <= 0 || widget->height() <= 0) return {};
    // A view inside another is pictured on the whole points of its frame: its widget also holds
    // the subviews that overhang it.
    QRect source = widget->rect();
    if (auto* view = qobject_cast<View*>(widget); view && view->parentWidget()) {
        const QPointF at = view->drawingOffset();
        const int left = int(std::floor(at.x())), top = int(std::floor(at.y()));
        source = QRect(left, top, int(std::ceil(at.x() + view->frame().width())) - left,
                       int(std::ceil(at.y() + view->frame().height())) - top);
        if (source.isEmpty()) return {};
    }
    const QSize pixels(int(std::ceil(source.width() * scale)), int(std::ceil(source.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->ensurePolished();
    // Drawn as the window would: after the layout of the views that need it.
    View::layoutPendingViews();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Qt draws the tree as the window does: every view paints itself at its exact frame (see
    // ViewPainter), so a half point is a whole pixel here as on the window at scale 2.
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (windowBackground) flags |= QWidget::DrawWindowBackground;
    widget->render(&painter, QPoint(), QRegion(source), flags);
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
