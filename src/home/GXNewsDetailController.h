#pragma once

#include "home/GXDetailController.h"

#include <memory>

struct NewsItem;

// One news item: loaded by id, marked read once it arrives, shown when its status is 0.
class GXNewsDetailController : public GXDetailController {
    Q_OBJECT
    Q_PROPERTY(qint64 newsid READ newsid WRITE setNewsid)
public:
    static constexpr int kCodeMissing = 2104;
    // Posted when the system runs short of memory: the page empties its body and closes.
    static constexpr char kMemoryWarningNotification[] = "UIApplicationDidReceiveMemoryWarningNotification";

    explicit GXNewsDetailController(QObject* parent = nullptr);
    ~GXNewsDetailController() override;

    // Empties the body page, tells the user and leaves the page.
    void didReceiveMemoryWarning();

    qint64 newsid() const { return _newsid; }
    void setNewsid(qint64 newsid) { _newsid = newsid; }
    // The list's copy, whose view count follows the loaded item.
    const std::shared_ptr<NewsItem>& news() const { return _news; }
    void setNews(std::shared_ptr<NewsItem> news) { _news = std::move(news); }

    // The content of an item as the page shows it.
    static DetailContent contentFor(const NewsItem& news);

protected:
    QString attachmentURL(qint64 fileid) const override;
    void loadItem() override;

private:
    qint64 _newsid = 0;
    std::shared_ptr<NewsItem> _news;
};
