/*
 * Shows a text attachment in the web view. loadContent() looks for the file in the cache and, when
 * it is missing, downloads it there first; both ways end in loadLocalFile(), which reads the
 * bytes, decodes them and wraps the text in a page. Decoding is strict: a null string stands for
 * failure, while an empty one is a valid empty text.
 */
#include "home/GXTXTBrowserController.h"

#include "home/ActivityHold.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "platform/WebView.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcTextViewer, "campus.home.text")

// A strict decode: the text, or a null string when the bytes are not in the encoding.
QString strictDecode(const QByteArray& bytes, const char* encoding) {
    // Stateless makes a sequence cut off at the end of the bytes an error instead of keeping it
    // for a next call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return {};
    QString text = decoder.decode(bytes);
    // The decoder converts lazily, when its result is assigned to a QString, so the error flag
    // counts only after that assignment.
    if (decoder.hasError()) return {};
    return text.isNull() ? QString("") : text;
}

}  // namespace

GXTXTBrowserController::GXTXTBrowserController(QObject* parent) : GXWebviewController(parent) {}

QString GXTXTBrowserController::cachePathForURL(const QString& url) {
    return GXFileManager::filePathForURL(QUrl(url));
}

QString GXTXTBrowserController::decodeText(const QByteArray& bytes) {
    // The order matters: GB text seldom passes as strict UTF-8, while GB18030 accepts many UTF-8
    // byte sequences and would turn them into wrong characters.
    for (const char* encoding : {"UTF-8", "GB18030", "GBK"}) {
        const QString text = strictDecode(bytes, encoding);
        if (!text.isNull()) return text;
    }
    return {};
}

QString GXTXTBrowserController::pageForText(const QString& text) {
    return QStringLiteral("<HTML><head><title>Text View</title></head><BODY><pre>%1</pre></BODY></HTML>")
        .arg(text.toHtmlEscaped());
}

void GXTXTBrowserController::loadContent() {
    const QString path = cachePathForURL(url());
    if (path.isEmpty()) return;
    if (QFile::exists(path)) {
        // Opened again: the file cache keeps it before what nobody opened since.
        GXFileManager::noteRead(path);
        return loadLocalFile(path);
    }
    auto hold = ActivityHold::show();
    QPointer<GXTXTBrowserController> self(this);
    // No context: the indicator comes down even when the viewer closed meanwhile.
    GXFileManager::downloadToCache(QUrl(url()), GXFileManager::Folder::FileCache, nullptr,
                                   [hold, self](const QString& saved) {
                                       hold->release();
                                       // The download can outlive the viewer, so self is checked
                                       // before a tip or a page is shown.
                                       if (!self) return;
                                       if (saved.isEmpty()) {
                                           GXTipView::showWithTitle(QStringLiteral("无法打开该文件"));
                                           return;
                                       }
                                       self->loadLocalFile(saved);
                                   });
}

void GXTXTBrowserController::loadLocalFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !webview()) return;
    const QString text = decodeText(file.readAll());
    if (text.isNull()) qCInfo(lcTextViewer) << "attachment in no known text encoding";
    webview()->loadHTMLString(pageForText(text));
}

#include "moc_GXTXTBrowserController.cpp"
