// The shell's launch endpoints: the splash picture, the terminal registration, the device report,
// the medal picture of the user centre and the voice-message rules.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

namespace peers {
namespace {

constexpr char kSplashFile[] = "splash-demo.png";

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
    const QByteArray body = QByteArray(type) + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + crc;
}

// A picture in the theme blue with a lighter band in the middle (the splash: 160 × 284 pixels).
QByteArray bandedPicture(int width = 160, int height = 284) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // RGB
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw.append('\0');  // no filter
        const bool band = y > height * 2 / 5 && y < height * 3 / 5;
        for (int x = 0; x < width; ++x) raw.append(band ? "\x7f\xcf\xf4" : "\x00\xa0\xe9", 3);
    }
    const QByteArray zlib = qCompress(raw).mid(4);  // qCompress prefixes the length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", QByteArray());
}

const DemoModule::Registration kShell("shell launch", [](DemoPeers& peers) {
    QDir().mkpath(peers.dataFolder + "/splash");
    QFile picture(peers.dataFolder + "/splash/" + kSplashFile);
    if (picture.open(QIODevice::WriteOnly)) picture.write(bandedPicture());
    peers.http.serveFiles("/splash/", peers.dataFolder + "/splash");
    // The medal of the user centre, served by the file server under "/fs/".
    QDir().mkpath(peers.dataFolder + "/fs");
    QFile medal(peers.dataFolder + "/fs/medal-1.png");
    if (medal.open(QIODevice::WriteOnly)) medal.write(bandedPicture(48, 48));
    // The address names the port the server listens on, known only once it has started.
    HttpTestServer* http = &peers.http;
    peers.http.handle(
        "GET", "/sid/snsSplashService/vid/getLatestSplash", [http](const HttpTestServer::Request&) {
            return HttpTestServer::Reply::ok(
                QJsonObject{{"path", http->baseUrl() + "/splash/" + QString::fromLatin1(kSplashFile)}});
        });

    peers.http.reply("POST", "/statistic/regTerminal/",
                     HttpTestServer::Reply::ok(QJsonObject{{"isTermReg", "1"}, {"isUserReg", "0"}}));
    peers.http.reply("POST", "/statistic/sysAccess/", HttpTestServer::Reply::ok());
    peers.http.reply("GET", "/sid/gradeService/vid/getRecordInfo",
                     HttpTestServer::Reply::ok(QJsonObject{{"grade", 1},
                                                           {"prompt", "等级达到1级才能发语音"},
                                                           {"instructions", "按住说话"},
                                                           {"seconds", 60}}));
});

}  // namespace
}  // namespace peers
