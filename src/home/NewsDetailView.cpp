/*
 * Shows an article as a single scrolling column of header, web body and attachment rows.
 * setContent() replaces the texts, rebuilds the rows and lays out at once, while the page is still
 * loading. When it has loaded, didFinishLoad() measures it, stores the height in the web view's
 * frame and asks for another layout. layoutSubviews() places each part from the bottom of the one
 * above, so that stored height decides where the attachments start and how far the view scrolls.
 * Taps on links are sorted in shouldStartLoad().
 */
#include "home/NewsDetailView.h"

#include "home/FileButton.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/WebView.h"

#include <QPointer>

namespace {
constexpr double kDetailMargin = 10;
constexpr double kInfoWidth = 300;
}  // namespace

NewsDetailView::NewsDetailView(const QRectF& frame)
    : pf::View(frame),
      _scroll(new pf::ScrollView(QRectF(QPointF(), frame.size()))),
      _viewHead(new pf::View()),
      _btnType(new pf::Button(QRectF(10, 0, 31, 18))),
      _labTitle(new pf::Label()),
      _labAuthor(new pf::Label()),
      _ivLine(new pf::ImageView()),
      _webview(new pf::WebView(QRectF(0, 80, 320, frame.height() - 120))),
      _viewFiles(new pf::View()) {
    _scroll->setBounces(true);
    addSubview(_scroll);
    _viewHead->setBackgroundColor(Qt::transparent);
    _btnType->titleLabel()->setFont(pf::Font::systemFont(12));
    _btnType->setTitleColor(Qt::white);
    // The 8-point insets keep the corners in shape while setContent() stretches the tag to fit its
    // text.
    _btnType->setBackgroundImage(
        pf::Image::named("serve_category_bg.png").resizable(pf::EdgeInsets{8, 8, 8, 8}));
    // The button serves as a plain tag, so it must not react to taps.
    _btnType->setUserInteractionEnabled(false);
    _labTitle->setFont(pf::Font::systemFont(16));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat("2a2a2a"));
    _labTitle->setNumberOfLines(4);
    _labTitle->setBackgroundColor(Qt::transparent);
    _labAuthor->setFont(pf::Font::systemFont(10));
    _labAuthor->setTextColor(UIColorHex::hexChangeFloat("b4b4b4"));
    _labAuthor->setNumberOfLines(0);
    _labAuthor->setLineBreakMode(pf::LineBreakMode::WordWrap);
    _ivLine->setBackgroundColor(UIColorHex::hexChangeFloat("e3e1e1"));
    _viewHead->addSubview(_btnType);
    _viewHead->addSubview(_labTitle);
    _viewHead->addSubview(_labAuthor);
    _viewHead->addSubview(_ivLine);
    _scroll->addSubview(_viewHead);
    _webview->setBackgroundColor(Qt::transparent);
    _webview->setDelegate(this);
    _scroll->addSubview(_webview);
    _viewFiles->setBackgroundColor(Qt::white);
    _scroll->addSubview(_viewFiles);
}

NewsDetailView::~NewsDetailView() {
    // No late page callback reaches this view.
    _webview->setDelegate(nullptr);
    // Comes after the delegate is cleared, so anything reported while stopping no longer reaches
    // this object.
    _webview->stopLoading();
}

void NewsDetailView::setContent(const DetailContent& content) {
    for (FileButton* button : _arrFileButton) {
        // The row leaves the screen now but is deleted later from the event loop, because a
        // fileTapped handler may call setContent() while the tapped button is still delivering its
        // action.
        button->removeFromSuperview();
        button->deleteLater();
    }
    _arrFileButton.clear();
    _btnType->setTitle(content.source);
    QRectF tag = _btnType->frame();
    // Text width plus 8 of padding: a source name 40 wide gives a tag of 48. Position and height
    // stay as they were.
    tag.setWidth(pf::Font::widthOfText(content.source, _btnType->titleLabel()->font()) + 8);
    _btnType->setFrame(tag);
    _labTitle->setText(content.title);
    _labAuthor->setText(content.info);
    if (!content.html.isEmpty()) _webview->loadHTMLString(content.html, content.baseURL);
    // Attachments beyond kMaxFiles get no row: of seven, the first five are shown.
    for (int i = 0; i < qMin<int>(kMaxFiles, content.attachments.size()); ++i) {
        auto* button = new FileButton();
        button->setFile(content.attachments.at(i));
        QPointer<FileButton> weak(button);
        // Both the handler and the file are looked up at the tap, so fileTapped may be set or
        // replaced after setContent().
        button->addTarget([this, weak](pf::Control*) {
            if (weak && fileTapped) fileTapped(weak->file());
        });
        _viewFiles->addSubview(button);
        _arrFileButton.append(button);
    }
    setNeedsLayout();
    // Forces the pending layout now, so the frames already match the new content when this method
    // returns.
    layoutIfNeeded();
}

void NewsDetailView::layoutSubviews() {
    const double w = bounds().width();
    _scroll->setFrame(bounds());
    const double titleWidth = w - 2 * kDetailMargin;
    // An empty title still takes one line's height, so the info line below keeps its place.
    const double titleHeight =
        _labTitle->text().isEmpty()
            ? pf::Font::lineHeight(_labTitle->font())
            : pf::Font::sizeOfText(_labTitle->text(), _labTitle->font(), QSizeF(titleWidth, 1000)).height();
    // With the tag ending at 18, the title starts at 28. A title 20 high ends at 48, info 12 high
    // runs from 58 to 70, the rule lies at 75 and the body starts at 76.
    _labTitle->setFrame(QRectF(kDetailMargin, _btnType->frame().bottom() + 10, titleWidth, titleHeight));
    const double infoHeight =
        pf::Font::sizeOfText(_labAuthor->text(), _labAuthor->font(), QSizeF(kInfoWidth, 2000)).height();
    _labAuthor->setFrame(QRectF(kDetailMargin, _labTitle->frame().bottom() + 10, kInfoWidth, infoHeight));
    _ivLine->setFrame(QRectF(0, _labAuthor->frame().bottom() + 5, w, 1));
    _viewHead->setFrame(QRectF(0, 0, w, _ivLine->frame().bottom()));
    // Only the top moves here. The height belongs to didFinishLoad(), and resetting it would lose
    // the measured page.
    QRectF web = _webview->frame();
    web.moveTop(_viewHead->frame().bottom());
    _webview->setFrame(web);
    const int files = qMin<int>(kMaxFiles, _arrFileButton.size());
    // Three attachments make this 90 high; with none it shrinks to 0 and just the spacing remains.
    _viewFiles->setFrame(QRectF(0, web.bottom() + 10, w, kFileRowHeight * files));
    for (int i = 0; i < _arrFileButton.size(); ++i)
        _arrFileButton.at(i)->setFrame(
            QRectF(kDetailMargin, kFileRowHeight * i, w - 2 * kDetailMargin, kFileRowHeight));
    // Must follow the placing of the attachments, whose bottom edge sets the scroll range.
    _scroll->setContentSize(QSizeF(w, _viewFiles->frame().bottom() + 10));
}

bool NewsDetailView::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType type) {
    // Loads that are not link taps have to pass, among them the one setContent() starts; refusing
    // it would leave the body blank.
    if (type != pf::WebNavigationType::LinkClicked) return true;
    const QString address = url.toString();
    // Tested before linkTapped, so picture links never go there. Without an imageTapped handler
    // the tap is swallowed and the body stays on its page.
    if (FileButton::isImageFile(address)) {
        if (imageTapped) imageTapped(url);
        return false;
    }
    if (!linkTapped) return true;  // followed inside the body
    linkTapped(address);
    return false;
}

void NewsDetailView::didFinishLoad(pf::WebView* view) {
    QRectF web = view->frame();
    // Measured in the page itself, and possible only once it has loaded. An answer that is not a
    // number becomes 0.
    web.setHeight(
        view->stringByEvaluatingJavaScript(QStringLiteral("document.body.offsetHeight")).toDouble());
    view->setFrame(web);
    // The new height shifts the attachments and changes the scroll range, so the column is laid
    // out again.
    setNeedsLayout();
}

#include "moc_NewsDetailView.cpp"
