#pragma once

#include "home/ReadingSource.h"
#include "platform/View.h"
#include "platform/WebViewDelegate.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

class FileButton;
namespace pf {
class Button;
class ImageView;
class Label;
class ScrollView;
class WebView;
}  // namespace pf

// What a detail page shows: the source tag, the headline, the info line, the body page and the
// attachments.
struct DetailContent {
    QString source;
    QString title;
    QString info;
    QString html;  // empty: the body page stays as it was
    QUrl baseURL;
    QList<ReadingFile> attachments;
};

// The content of the news and announcement details: a header, the body in a web view that grows
// to its page, and up to five attachment rows, all in one vertical scroller. Taps on picture links
// and attachments go to the handlers; other tapped links go to linkTapped, or, without one, are
// followed inside the body.
class NewsDetailView final : public pf::View, public pf::WebViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 5;
    static constexpr double kFileRowHeight = 30;

    explicit NewsDetailView(const QRectF& frame = {});
    ~NewsDetailView() override;

    void setContent(const DetailContent& content);

    std::function<void(const QUrl&)> imageTapped;
    std::function<void(const QString&)> linkTapped;
    std::function<void(const ReadingFile&)> fileTapped;

    pf::ScrollView* scroll() const { return _scroll; }
    pf::View* viewHead() const { return _viewHead; }
    pf::Button* btnType() const { return _btnType; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labAuthor() const { return _labAuthor; }
    pf::WebView* webview() const { return _webview; }
    pf::View* viewFiles() const { return _viewFiles; }
    const QList<FileButton*>& fileButtons() const { return _arrFileButton; }

    void layoutSubviews() override;

    // pf::WebViewDelegate
    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;
    void didFinishLoad(pf::WebView* view) override;

private:
    pf::ScrollView* _scroll;
    pf::View* _viewHead;
    pf::Button* _btnType;
    pf::Label* _labTitle;
    pf::Label* _labAuthor;
    pf::ImageView* _ivLine;
    pf::WebView* _webview;
    pf::View* _viewFiles;
    QList<FileButton*> _arrFileButton;
};
