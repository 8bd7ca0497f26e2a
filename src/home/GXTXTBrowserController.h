#pragma once

#include "router/GXWebviewController.h"

#include <QByteArray>
#include <QString>

// The text viewer of attachments: the file from the file cache (kept under its address, so two
// files of the same name never stand for each other), downloaded into it first when missing,
// decoded as UTF-8, else GB 18030, else GBK, and shown as preformatted text.
class GXTXTBrowserController final : public GXWebviewController {
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
public:
    explicit GXTXTBrowserController(QObject* parent = nullptr);

    QString fileName() const { return _fileName; }
    void setFileName(const QString& name) { _fileName = name; }

    // Where the attachment of url is cached.
    static QString cachePathForURL(const QString& url);
    // The text of the bytes: UTF-8, else GB 18030, else GBK; a null string when none reads them.
    static QString decodeText(const QByteArray& bytes);
    // The page that shows the text: escaped, inside <pre>.
    static QString pageForText(const QString& text);

    void loadContent() override;
    void loadLocalFile(const QString& path);

private:
    QString _fileName;
};
