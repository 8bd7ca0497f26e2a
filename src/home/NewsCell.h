#pragma once

#include "kit/GXCell.h"

#include <memory>

class IconTextView;
struct NewsItem;
namespace pf {
class ImageView;
class Label;
class View;
}  // namespace pf

// A row of the news list: title (grey once read), summary, poster, publication time and views.
class NewsCell final : public GXCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 90;

    explicit NewsCell(const QString& reuseIdentifier = QStringLiteral("NewsCell"));

    const std::shared_ptr<NewsItem>& news() const { return _news; }
    void setNews(std::shared_ptr<NewsItem> news);
    // The poster's address on the file server ("news-icon", zoom 2); empty without a poster.
    static QString posterURL(const NewsItem& news);

    pf::ImageView* ivPoster() const { return _ivPoster; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labContent() const { return _labContent; }
    IconTextView* viewITTime() const { return _viewITTime; }
    IconTextView* viewITCount() const { return _viewITCount; }

    void layoutSubviews() override;

private:
    void showDefaultPoster();
    bool loadLocalPoster(const QString& url);
    void downloadPoster(const QString& url);

    pf::ImageView* _ivPoster;
    pf::Label* _labTitle;
    pf::Label* _labContent;
    IconTextView* _viewITTime;
    IconTextView* _viewITCount;
    pf::View* _viewLine;
    std::shared_ptr<NewsItem> _news;
};
