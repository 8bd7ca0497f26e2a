// The pictures of the takeaway home and the shop lists on the demo file server: the posters
// ("/fs/index-poster/<file>"), the shop icons ("/fs/shop-icon/<file>") and the goods icons
// ("/fs/product-icon/<file>"), each a coloured tile with the first character of its name.
#include "demo/DemoModule.h"
#include "peers/BusinessData.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace peers {
namespace {

void writeTile(const QString& path, const QSize& size, int shade, const QString& text) {
    QImage tile(size, QImage::Format_RGB32);
    tile.fill(QColor::fromHsv((shade * 47) % 360, 110, 225));
    QPainter painter(&tile);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(size.height() / 2);
    painter.setFont(font);
    painter.drawText(tile.rect(), Qt::AlignCenter, text.left(size.width() > 2 * size.height() ? 8 : 1));
    painter.end();
    // Drawn and encoded on every start, kept nowhere: its text's glyphs come out otherwise from one
    // drawing to the next.
    tile.save(path, "PNG");
}

const DemoModule::Registration kTakeawayHomeFiles("takeaway home files", [](DemoPeers& peers) {
    const QString fs = peers.dataFolder + "/fs";
    for (const char* folder : {"/index-poster", "/shop-icon", "/product-icon"}) QDir().mkpath(fs + folder);
    const BusinessData data = businessDemoData(QDateTime::currentMSecsSinceEpoch(), 10001);
    int shade = 0;
    for (const auto& poster : data.posters)
        writeTile(fs + QString("/index-poster/%1").arg(poster.idFile), QSize(640, 346), shade++,
                  QString::fromStdString(poster.title));
    for (const auto& shop : data.shops)
        writeTile(fs + QString("/shop-icon/%1").arg(shop.logoId), QSize(118, 118), shade++,
                  QString::fromStdString(shop.name));
    for (const auto& product : data.products)
        writeTile(fs + QString("/product-icon/%1").arg(product.base.iconId), QSize(118, 118), shade++,
                  QString::fromStdString(product.base.name));
});

}  // namespace
}  // namespace peers
