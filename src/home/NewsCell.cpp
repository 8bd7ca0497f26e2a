/*
 * Fills a reusable row of the news list from one item and lays it out. setNews() is the way in: it
 * sets the texts, asks NewsManager whether the current user has read the item, and picks the
 * poster. A poster already in the local cache is shown at once; otherwise the default picture
 * stands in while the download runs, and the finished file is read through the same cache lookup.
 */
#include "home/NewsCell.h"

#include "home/HomeService.h"
#include "home/IconTextView.h"
#include "home/NewsItem.h"
#include "home/NewsManager.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QPointer>
#include <QUrl>

NewsCell::NewsCell(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier),
      _ivPoster(new pf::ImageView()),
      _labTitle(new pf::Label()),
      _labContent(new pf::Label()),
      _viewITTime(new IconTextView()),
      _viewITCount(new IconTextView()),
      _viewLine(new pf::View()) {
    setBackgroundColor(Qt::transparent);
    _ivPoster->setBackgroundColor(Qt::transparent);
    _labTitle->setFont(pf::Font::systemFont(15));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat("000000"));
    _labContent->setFont(pf::Font::systemFont(13));
    _labContent->setTextColor(UIColorHex::hexChangeFloat("666666"));
    _labContent->setNumberOfLines(2);
    _viewITTime->ivIcon()->setImage(pf::Image::named("com_ic_time"));
    _viewITCount->ivIcon()->setImage(pf::Image::named("com_ic_view"));
    _viewLine->setBackgroundColor(UIColorHex::hexChangeFloat("e2e2e2"));
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (pf::View* v : {static_cast<pf::View*>(_ivPoster), static_cast<pf::View*>(_labTitle),
                        static_cast<pf::View*>(_labContent), static_cast<pf::View*>(_viewITTime),
                        static_cast<pf::View*>(_viewITCount), _viewLine})
        contentView()->addSubview(v);
}

QString NewsCell::posterURL(const NewsItem& news) {
    // An id of 0 or below means the item has no picture; setNews() then shows the default and
    // starts no download.
    if (news.smallIcon <= 0) return {};
    return HomeService::newsIconURL(news.smallIcon);
}

void NewsCell::setNews(std::shared_ptr<NewsItem> news) {
    _news = std::move(news);
    // With a null item the row keeps the texts and picture it showed before; only news() changes.
    if (!_news) return;
    _labTitle->setText(_news->title);
    _labContent->setText(_news->summary);
    // Looked up once, when the item is set, so a row turns grey after reading only when setNews()
    // is called again.
    const bool read = NewsManager::isNewsRead(QString::number(_news->id));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(read ? "666666" : "000000"));
    // Without the basic part the publication time is still 0, which would show as a date in 1970,
    // so the text stays empty.
    _viewITTime->labText()->setText(
        _news->hasBasic ? NSDateExtend::stringWithTimestamp(double(_news->timePublish), "MM-dd HH:mm")
                        : QString());
    // An unknown count is shown as 0, just like a real 0.
    _viewITCount->labText()->setText(QString::number(_news->viewCount.value_or(0)));
    const QString url = posterURL(*_news);
    if (url.isEmpty()) {
        showDefaultPoster();
    } else if (!loadLocalPoster(url)) {
        // The default goes up before the download starts, since a reused row may still hold the
        // previous item's poster. It also remains when the download fails.
        showDefaultPoster();
        downloadPoster(url);
    }
    setNeedsLayout();
}

void NewsCell::showDefaultPoster() { _ivPoster->setImage(pf::Image::named("com_list_pic_default")); }

bool NewsCell::loadLocalPoster(const QString& url) {
    const QImage image = GXFileManager::imageWithURL(QUrl(url));
    // On failure the picture on screen is left alone, and the caller decides what to show.
    if (image.isNull()) return false;
    _ivPoster->setImage(pf::Image(image));
    return true;
}

void NewsCell::downloadPoster(const QString& url) {
    if (url.isEmpty()) return;
    // Becomes null when the row is destroyed, so an answer that comes later is dropped instead of
    // touching a dead object.
    QPointer<NewsCell> self(this);
    GXFileManager::downloadToCache(QUrl(url), GXFileManager::Folder::FileCache, this,
                                   [self, url](const QString& path) {
                                       if (self && !path.isEmpty()) self->loadLocalPoster(url);
                                   });
}

void NewsCell::layoutSubviews() {
    GXCell::layoutSubviews();
    const double w = bounds().width();
    const double titleLine = pf::Font::lineHeight(_labTitle->font());
    _labTitle->setFrame(QRectF(10, 8, w - 20, titleLine));
    _ivPoster->setFrame(QRectF(10, _labTitle->frame().bottom() + 8, 65, 50));
    const double contentHeight = 2 * pf::Font::lineHeight(_labContent->font());
    _labContent->setFrame(QRectF(85, _ivPoster->frame().y(), w - 95, contentHeight));
    // The summary may use two lines; a shorter one gets just the height it needs, and qMin holds a
    // longer one to the two lines.
    const QSizeF fit = _labContent->sizeThatFits(QSizeF(w - 95, contentHeight));
    _labContent->setFrame(QRectF(85, _ivPoster->frame().y(), w - 95, qMin(fit.height(), contentHeight)));
    const double y = _ivPoster->frame().bottom() - 12;
    _viewITTime->setFrame(QRectF(85, y, 100, 12));
    _viewITCount->setFrame(QRectF(185, y, 100, 12));
    _viewLine->setFrame(QRectF(0, bounds().height() - 1, w, 1));
}

#include "moc_NewsCell.cpp"
