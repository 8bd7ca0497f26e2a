// The campus services of the demo: the score service (four school years of grades), the academic
// web service's timetable and loans, the running count of the demo cards and its share picture.
#include "demo/DemoModule.h"
#include "peers/CampusPeer.h"
#include "peers/ScorePeer.h"

#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <memory>

namespace peers {
namespace {

// The access key of the running service, as the client's setting "heraldappid" has it.
constexpr char kHeraldKey[] = "7C1E9A4B2D6F8035E4A7B9C1D3F50286";

QByteArray sharePicture() {
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(QColor(0xf2, 0xa0, 0x57));
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(75, 75, 150, 150));
    painter.end();
    return demoPictureBytes(image, "PNG");
}

// The campus services of the running peers: each install starts on peers of its own.
std::unique_ptr<ScorePeer>& scoreSlot() {
    static std::unique_ptr<ScorePeer> peer;
    return peer;
}
std::unique_ptr<CampusPeer>& campusSlot() {
    static std::unique_ptr<CampusPeer> peer;
    return peer;
}
const DemoModule::Forgetting kForgetCampus([] {
    scoreSlot().reset();
    campusSlot().reset();
});

const DemoModule::Registration kCampus("campus", [](DemoPeers& peers) {
    auto& score = scoreSlot() = std::make_unique<ScorePeer>();
    score->install(peers.thrift);
    auto& campus = campusSlot() = std::make_unique<CampusPeer>(QString::fromLatin1(kHeraldKey));
    campus->setSharePicture(sharePicture());
    // The weekend of a student of the demo: the club in the morning, the library and the class
    // meeting later (the run command opens the timetable on today's day).
    QJsonObject sunday;
    for (const char* period : {"One", "Two", "Three", "Four", "Five", "NoonAdd", "Six", "Seven", "Eight",
                               "Nine", "Addone", "AddTwo", "Ten", "Eleven", "Twelve", "Thirteen"})
        sunday.insert(QLatin1String(period), QString());
    sunday["Three"] = sunday["Four"] = QStringLiteral("社团活动\n学生活动中心");
    sunday["Seven"] = sunday["Eight"] = QStringLiteral("自习\n图书馆三楼");
    sunday["Ten"] = QStringLiteral("班会\n教3-101");
    campus->setDay(QStringLiteral("SUNDAY"), sunday);
    campus->install(peers.http);
});

}  // namespace
}  // namespace peers
