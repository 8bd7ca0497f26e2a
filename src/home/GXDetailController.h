#pragma once

#include "home/NewsDetailView.h"
#include "kit/GXController.h"

#include <QPointer>

// The base of the news and announcement details: the content view (hidden until an item
// arrives), the bar buttons, and what taps on attachments, pictures and links open.
class GXDetailController : public GXController {
    Q_OBJECT
public:
    explicit GXDetailController(QObject* parent = nullptr);

    NewsDetailView* detailView() const { return _detailView; }

    // Opens an attachment by its name: the text viewer, the web page or a refusal.
    void fileClicked(const ReadingFile& file);
    // The full-screen picture viewer with one picture.
    void insetImageClicked(const QUrl& url);
    // The web page screen (its title from the page).
    void navigateToWeb(const QString& url);

protected:
    void loadView() override;
    void viewDidLoad() override;

    // The download address of an attachment.
    virtual QString attachmentURL(qint64 fileid) const = 0;
    // Whether ordinary links of the body open the web page screen (else they load in place).
    virtual bool opensLinksOnWebPage() const { return true; }
    virtual void loadItem() = 0;

private:
    QPointer<NewsDetailView> _detailView;
};
