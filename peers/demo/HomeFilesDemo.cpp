// The files behind the news and announcements of the demo data: the news list's pictures
// ("/fs/news-icon/z2/<id>"), the news attachments ("/fs/news-attach/<id>") and the announcement
// attachments, plain texts in the GBK encoding ("/fs/annc-attach/<id>").
#include "demo/DemoModule.h"
#include "peers/BusinessData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringEncoder>

namespace peers {
namespace {

void writeHomeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

const DemoModule::Registration kHomeFiles("home files", [](DemoPeers& peers) {
    const QString fs = peers.dataFolder + "/fs";
    // The folders come first, as writeHomeFile opens files but makes no folders.
    for (const char* folder : {"/news-icon/z2", "/news-attach", "/annc-attach"}) QDir().mkpath(fs + folder);
    // The files below are named by the ids in this data, so an id in it and the last part of a
    // file's path are the same number.
    const BusinessData data = businessDemoData(QDateTime::currentMSecsSinceEpoch(), 10001);
    int shade = 0;
    for (const auto& news : data.news) {
        // News without a positive icon id gets no picture and uses up no shade.
        if (news.basicInfo.smallIcon > 0) {
            QImage icon(120, 90, QImage::Format_RGB32);
            // The hue moves on by 37 degrees a picture: 0, 37, 74, and after 333 it wraps to 10.
            // As 37 and 360 share no factor, a hue returns only after 360 pictures.
            icon.fill(QColor::fromHsv((shade++ * 37) % 360, 90, 200));
            saveDemoPicture(icon, fs + QString("/news-icon/z2/%1").arg(news.basicInfo.smallIcon), "PNG");
        }
        for (const auto& file : news.attachments)
            writeHomeFile(fs + QString("/news-attach/%1").arg(file.id),
                          QString("%1\n\n附件内容见学校官方网站。\n")
                              .arg(QString::fromStdString(news.basicInfo.title))
                              .toUtf8());
    }
    // Qt may be built without a GBK codec. GB18030 extends GBK, so it is the next choice.
    QStringEncoder gbk("GBK");
    if (!gbk.isValid()) gbk = QStringEncoder("GB18030");
    for (const auto& announcement : data.announcements)
        for (const auto& file : announcement.attachment) {
            const QString text = QString("%1\n\n各位同学：请按通知要求按时办理相关手续。\n特此通知。\n")
                                     .arg(QString::fromStdString(announcement.baseInfo.title));
            writeHomeFile(fs + QString("/annc-attach/%1").arg(file.id), gbk.encode(text));
        }
});

}  // namespace
}  // namespace peers
