// The home tab: the home page (three posters, the shortcut grid with news, announcements, the
// activity list, the people search, a live event, an activity and the campus services: grades,
// timetable, loans, running), its tap records, and the posters' and icons' pictures under
// "/fs/hometab/" (the user homes' pictures have "/fs/home/"). The first poster opens subject 1
// (SubjectsDemo.cpp).
#include "demo/DemoModule.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>

namespace peers {
namespace {

// The CRC-32 that PNG chunks carry: lowest bit first, starting from all ones and inverted at the
// end. It works bit by bit with no table.
quint32 homeCrc(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be
        // sign-extended and disturb the upper 24 bits too.
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the bit about to be shifted out is 1 and zero
        // otherwise, so the polynomial is mixed in only for a 1 bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// One PNG chunk: the length of data alone, the type's four letters, the data, then the CRC. Empty
// data is fine: IEND becomes twelve bytes, with length 0 and a CRC over its type.
QByteArray homeChunk(const char* type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
    // The CRC covers the type and the data but not the length, so these two are joined first and
    // the length stays apart in out.
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(homeCrc(body), crc.data());
    return out + body + crc;
}

// A plain picture of one colour with a darker stripe across the middle.
QByteArray homePicture(int width, int height, const char rgb[3]) {
    // IHDR is 13 bytes: width and height, big-endian, then five single bytes. The last three
    // (compression, filter method, interlace) keep the zeros they are filled with here.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // RGB
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        // Every PNG row begins with a filter byte, 0 for none. A row thus takes 1 + 3 * width
        // bytes, 181 for a tile 60 wide; without this byte a decoder would misread all the pixels.
        raw.append('\0');
        // Both bounds are exclusive and in whole numbers: a height of 60 gives 24 and 36, so rows
        // 25 to 35 are dark.
        const bool stripe = y > height * 2 / 5 && y < height * 3 / 5;
        // The count of 3 is needed because a colour may hold a zero byte, as the first poster's
        // does, where a C string would end.
        for (int x = 0; x < width; ++x) raw.append(stripe ? "\x30\x30\x30" : rgb, 3);
    }
    // qCompress puts a four-byte length before the zlib stream. IDAT must hold the bare stream, so
    // mid(4) drops it.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + homeChunk("IHDR", header) +
           homeChunk("IDAT", qCompress(raw).mid(4)) + homeChunk("IEND", QByteArray());
}

// Replaces what the file held. The folder must exist already, since QFile makes none; a file that
// cannot be opened is passed over without a word to the caller.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// A poster as the campus office makes them, in the strip's proportions: a diagonal gradient, a big
// title and a line under it, centred (drawn with the platform's fonts; the plain picture where no
// painter can run).
void writePoster(const QString& path, int width, int height, const QColor& from, const QColor& to,
                 const QString& title, const QString& line, const char fallback[3]) {
    // Fonts need a QGuiApplication. With a plain QCoreApplication, or no application at all, the
    // cast gives null and the PNG is put together by hand, at half the drawn size.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        writeFile(path, homePicture(width, height, fallback));
        return;
    }
    // Drawn at twice the given size, so 320 x 224 becomes 640 x 448. The lengths below are shares
    // of the image's own size and follow it. A new QImage has undefined pixels; the gradient's
    // fillRect covers them all.
    QImage image(width * 2, height * 2, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    // White at 40 of 255 only lightens the gradient under the two discs. Both reach past the
    // picture's edges and are cut there: on 640 x 448 the first has its centre at 544, 89.6 and a
    // radius of 268.8.
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawEllipse(QPointF(image.width() * 0.85, image.height() * 0.2), image.height() * 0.6,
                        image.height() * 0.6);
    painter.drawEllipse(QPointF(image.width() * 0.1, image.height() * 1.0), image.height() * 0.5,
                        image.height() * 0.5);
    QFont big;
    // Sizes in pixels rather than points keep the text in proportion to the picture whatever the
    // screen's resolution: 448 / 5 gives 89 here.
    big.setPixelSize(image.height() / 5);
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(Qt::white);
    // On 640 x 448 this is a box at 53, 112 of 533 x 149, with the title centred in it, at a
    // height of about 186.
    const QRect text(image.width() / 12, image.height() / 4, image.width() * 5 / 6, image.height() / 3);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, title);
    QFont small;
    small.setPixelSize(image.height() / 11);
    painter.setFont(small);
    painter.setPen(QColor(255, 255, 255, 220));
    // The same box moved down by a quarter of the height, so its top is at 224. The line hangs
    // from that top instead of being centred, which puts it below the title's middle.
    painter.drawText(text.translated(0, image.height() / 4), Qt::AlignHCenter | Qt::AlignTop, line);
    // The painter is ended before the image is handed on, so that the drawing is complete and
    // nothing still paints on it.
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// A shortcut's tile: a rounded square of its colour with a white icon of the icon font.
void writeTile(const QString& path, const QColor& colour, char16_t glyph, const char fallback[3]) {
    // The same choice as for posters; the plain tile is 60 x 60, half of the drawn 120 x 120.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        writeFile(path, homePicture(60, 60, fallback));
        return;
    }
    // A static, so the font is loaded for the first tile only and the later ones reuse the answer.
    // It is also true when the file cannot be loaded but the system has the family installed.
    static const bool iconFont = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        return id >= 0 || QFontDatabase::hasFamily(QStringLiteral("Material Icons"));
    }();
    // The format has alpha, and the transparent fill comes first, so that the corners outside the
    // rounded square stay see-through.
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // 4 + 112 leaves a margin of 4 on each side of the 120, so the tile shares its centre with the
    // box the glyph is centred in below.
    painter.drawRoundedRect(QRectF(4, 4, 112, 112), 28, 28);
    // The glyphs are private use code points, which stand for icons only in the icon font.
    QFont font(iconFont ? QStringLiteral("Material Icons") : QString());
    font.setPixelSize(iconFont ? 68 : 52);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 120, 120), Qt::AlignCenter, QString(QChar(glyph)));
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// Writes the pictures first, then sets up the routes. The home page names these files in its
// addresses, so a change to a file name here has to be made there too.
const DemoModule::Registration kHome("home", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/hometab";
    // Makes missing parents as well and is content with a folder that exists. It has to come
    // before the first picture is written.
    QDir().mkpath(folder);
    writePoster(folder + "/poster1.png", 320, 224, QColor("#0a8fe0"), QColor("#5a4fd6"),
                QStringLiteral("新生专题"), QStringLiteral("开学第一课 · 从这里认识校园"), "\x00\xa0\xe9");
    writePoster(folder + "/poster2.png", 320, 224, QColor("#f08a24"), QColor("#e0455a"),
                QStringLiteral("校园影集"), QStringLiteral("秋天的校园，你拍下了吗"), "\xe9\x60\x00");
    writePoster(folder + "/poster3.png", 320, 224, QColor("#2fa84f"), QColor("#13836f"),
                QStringLiteral("校园网"), QStringLiteral("学校官网 · 通知与服务一站直达"), "\x40\xb0\x40");
    // The ten shortcuts' tiles: news, announcements, activities, people, live, hot activities,
    // grades, timetable, loans, running.
    const struct {
        // The colour stands here twice, as text for the painter and as three raw bytes for the
        // plain picture; change both together.
        const char* colour;
        char16_t glyph;
        const char* fallback;
    } tiles[] = {
        {"#3c85dc", 0xe02f, "\x3c\x85\xdc"}, {"#9ec83e", 0xe85a, "\x9e\xc8\x3e"},
        {"#f0a030", 0xe878, "\xf0\xa0\x30"}, {"#c050a0", 0xe7fb, "\xc0\x50\xa0"},
        {"#e5534b", 0xe639, "\xe5\x53\x4b"}, {"#f2a057", 0xe80e, "\xf2\xa0\x57"},
        {"#279ff3", 0xe80c, "\x27\x9f\xf3"}, {"#41abbb", 0xe916, "\x41\xab\xbb"},
        {"#8a6dd8", 0xe54b, "\x8a\x6d\xd8"}, {"#4caf50", 0xe566, "\x4c\xaf\x50"},
    };
    // The bound must match the table's length. Files count from 1: tiles[0] makes icon1.png and
    // tiles[9] icon10.png.
    for (int i = 0; i < 10; ++i)
        writeTile(folder + QString("/icon%1.png").arg(i + 1), QColor(tiles[i].colour), tiles[i].glyph,
                  tiles[i].fallback);

    HttpTestServer& http = peers.http;
    // The page is built for each request, so the base address is the one at that moment. The
    // captured http refers to peers.http itself and not to a local that ends with this function.
    http.handle("GET", "/sid/kivHomeService/vid/index", [&http](const HttpTestServer::Request&) {
        const QString files = http.baseUrl() + "/fs/hometab/";
        const QJsonArray posters{
            QJsonObject{{"id", "p1"},
                        {"fileUrl", files + "poster1.png"},
                        {"title", "新生专题"},
                        {"index", 1},
                        {"url", "sns://campus/subject/1"}},
            QJsonObject{{"id", "p2"},
                        {"fileUrl", files + "poster2.png"},
                        {"title", "校园影集"},
                        {"index", 2},
                        {"url", "sns://campus/album/1"}},
            QJsonObject{{"id", "p3"},
                        {"fileUrl", files + "poster3.png"},
                        {"title", "校园网"},
                        {"index", 3},
                        {"url", http.baseUrl() + "/web/about.html"}},
        };
        // newMessage and position are texts, while idApp is a number. Only ten tiles are drawn, so
        // the eleventh shortcut borrows icon2.png; a new shortcut needs either a tile in the table
        // above or a borrowed one.
        const QJsonArray shortcuts{
            QJsonObject{{"id", "s1"},
                        {"name", "校园新闻"},
                        {"image", files + "icon1.png"},
                        {"url", "sns://campus/news"},
                        {"newMessage", "0"},
                        {"position", "1"}},
            QJsonObject{{"id", "s2"},
                        {"name", "教务公告"},
                        {"image", files + "icon2.png"},
                        {"url", "sns://campus/announcement"},
                        {"idApp", 1},
                        {"newMessage", "0"},
                        {"position", "2"}},
            QJsonObject{{"id", "s3"},
                        {"name", "校园活动"},
                        {"image", files + "icon3.png"},
                        {"url", "sns://campus/activity"},
                        {"newMessage", "1"},
                        {"position", "3"}},
            QJsonObject{{"id", "s4"},
                        {"name", "找人"},
                        {"image", files + "icon4.png"},
                        {"url", "sns://campus/findPerson"},
                        {"position", "4"}},
            QJsonObject{{"id", "s5"},
                        {"name", "校园直播"},
                        {"image", files + "icon5.png"},
                        {"url", "sns://campus/live/1"},
                        {"position", "5"}},
            QJsonObject{{"id", "s6"},
                        {"name", "热门活动"},
                        {"image", files + "icon6.png"},
                        {"url", "sns://campus/activity/s1"},
                        {"position", "6"}},
            // The campus services.
            QJsonObject{{"id", "s7"},
                        {"name", "成绩查询"},
                        {"image", files + "icon7.png"},
                        {"url", "sns://campus/score"},
                        {"position", "7"}},
            QJsonObject{{"id", "s8"},
                        {"name", "我的课表"},
                        {"image", files + "icon8.png"},
                        {"url", "sns://campus/kebiao"},
                        {"position", "8"}},
            QJsonObject{{"id", "s9"},
                        {"name", "借阅信息"},
                        {"image", files + "icon9.png"},
                        {"url", "sns://campus/jieyue"},
                        {"position", "9"}},
            QJsonObject{{"id", "s10"},
                        {"name", "跑操"},
                        {"image", files + "icon10.png"},
                        {"url", "sns://campus/running"},
                        {"position", "10"}},
            // The takeaway.
            QJsonObject{{"id", "s11"},
                        {"name", "校园外卖"},
                        {"image", files + "icon2.png"},
                        {"url", "sns://campus/ecom"},
                        {"position", "11"}},
        };
        return HttpTestServer::Reply::ok(QJsonObject{{"posters", posters}, {"shortCuts", shortcuts}});
    });
    // The third poster's web page.
    http.reply("GET", "/web/about.html",
               HttpTestServer::Reply::raw(
                   QString::fromUtf8("<html><head><title>校园网</title></head><body><h1>江屿大学"
                                     "</h1><p>欢迎访问校园网。</p></body></html>")
                       .toUtf8(),
                   "text/html; charset=utf-8"));
    // Taps on shortcuts and posters get a fixed reply, and nothing about them is recorded here.
    http.reply("POST", "/sid/kivHomeService/vid/hitShortcut", HttpTestServer::Reply::ok());
    http.reply("POST", "/sid/kivHomeService/vid/hitPoster", HttpTestServer::Reply::ok());
});

}  // namespace
}  // namespace peers
