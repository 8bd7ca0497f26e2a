// The pictures of the takeaway shop pages on the file server: every shop's logo
// ("/fs/shop-icon/<id>") and banner ("/fs/shop-bg/<id>"), every goods picture
// ("/fs/product-icon/<id>") and the avatars of the comments' authors ("/fs/user-avatar/<id>").
// Pictures another module already wrote are kept.
#include "demo/DemoModule.h"
#include "peers/BusinessData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace peers {
namespace {

// The hue is wrapped at 360 for both colours, so callers may pass any product of an id that is not
// negative and fits an int.
void writePicture(const QString& path, int width, int height, int hue) {
    if (QFile::exists(path)) return;
    const auto draw = [&] {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue % 360, 70, 225));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((hue + 30) % 360, 120, 190));
        // The circle spans two thirds of the shorter side, rounded down, and is centred: 640 by
        // 256 gives 170, placed at (235, 43).
        const int side = std::min(width, height) * 2 / 3;
        painter.drawEllipse(QRect((width - side) / 2, (height - side) / 2, side, side));
        // Painting has to end before the image is handed out.
        painter.end();
        return image;
    };
    // Size and hue alone decide the drawing, so this text describes the picture fully.
    saveDemoPicture(QStringLiteral("shop %1x%2 hue %3").arg(width).arg(height).arg(hue), draw, path, "PNG");
}

const DemoModule::Registration kShopFiles("takeaway shop pictures", [](DemoPeers& peers) {
    const QString fs = peers.dataFolder + "/fs";
    // Saving a picture does not create its folder, so these have to exist first.
    for (const char* folder : {"/shop-icon", "/shop-bg", "/product-icon", "/user-avatar"})
        QDir().mkpath(fs + folder);
    // File names come from the ids in this data, so a shop or dish added there gets its picture
    // without a change here.
    const BusinessData data = businessDemoData(QDateTime::currentMSecsSinceEpoch(), 10001);
    for (const auto& shop : data.shops) {
        writePicture(fs + QString("/shop-icon/%1").arg(shop.logoId), 124, 128, int(shop.shopId * 47));
        writePicture(fs + QString("/shop-bg/%1").arg(shop.bgId), 640, 256, int(shop.shopId * 53));
    }
    for (const auto& product : data.products)
        writePicture(fs + QString("/product-icon/%1").arg(product.base.iconId), 118, 118,
                     int(product.id * 29));
    // Authors recur among the comments; once an avatar's file exists, later calls for it return at
    // once. An avatar id of 0 means no picture is written.
    for (const auto& assessing : data.assessments)
        if (assessing.user.avatar > 0)
            writePicture(fs + QString("/user-avatar/%1").arg(assessing.user.avatar), 102, 102,
                         int(assessing.user.id * 61));
});

}  // namespace
}  // namespace peers
