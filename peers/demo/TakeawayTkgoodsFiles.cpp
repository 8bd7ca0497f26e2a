// The pictures behind the goods pages of the demo data: the goods' icons ("/fs/product-icon/<id>"),
// their detail pictures ("/fs/product-detail/<id>"), the shops' logos ("/fs/shop-icon/<id>") and
// the avatars of the comments' authors ("/fs/user-avatar/<id>").
#include "demo/DemoModule.h"
#include "peers/BusinessData.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace peers {
namespace {

// The text given to saveDemoPicture spells out width, height and hue, which are all the drawing
// depends on; the id only names the file.
void writeGoodsPicture(const QString& folder, int64_t id, int width, int height, int hue) {
    // An item without a picture has id 0, like the bare goods item's icon, and gets no file.
    if (id <= 0) return;
    const auto draw = [&] {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(hue % 360, 70, 230));
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        // The hue must stay within 0 to 359 for fromHsv: 350 gives a disc of hue 20.
        painter.setBrush(QColor::fromHsv((hue + 30) % 360, 110, 200));
        painter.drawEllipse(QRectF(width * 0.2, height * 0.2, width * 0.6, height * 0.6));
        painter.end();
        return picture;
    };
    // The file name is the bare id with no extension, so the format has to be named.
    saveDemoPicture(QStringLiteral("goods %1x%2 hue %3").arg(width).arg(height).arg(hue), draw,
                    folder + QStringLiteral("/%1").arg(id), "PNG");
}

const DemoModule::Registration kGoodsFiles("goods files", [](DemoPeers& peers) {
    const QString fs = peers.dataFolder + "/fs";
    for (const char* folder : {"/product-icon", "/product-detail", "/shop-icon", "/user-avatar"})
        QDir().mkpath(fs + folder);
    const BusinessData data = businessDemoData(QDateTime::currentMSecsSinceEpoch(), 10001);
    // One hue runs through all the loops, skipped ids included: the first icon gets 23, its first
    // detail picture 40.
    int hue = 0;
    for (const auto& product : data.products) {
        writeGoodsPicture(fs + "/product-icon", product.base.iconId, 118, 118, hue += 23);
        for (const int64_t image : product.images)
            writeGoodsPicture(fs + "/product-detail", image, 640, 426, hue += 17);
    }
    for (const auto& shop : data.shops)
        writeGoodsPicture(fs + "/shop-icon", shop.logoId, 118, 118, hue += 29);
    // An author of several comments comes up once for each, under the same file name but a later
    // hue.
    for (const auto& comment : data.assessments)
        writeGoodsPicture(fs + "/user-avatar", comment.user.avatar, 102, 102, hue += 11);
});

}  // namespace
}  // namespace peers
