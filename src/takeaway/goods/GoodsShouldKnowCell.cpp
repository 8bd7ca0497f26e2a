/*
 * Shows HTML in a web view and measures it once loaded, so that the owner can fit the row:
 * setDescStr loads, didFinishLoad reports through onHeight, and setDescHeight takes the height
 * back.
 */
#include "takeaway/goods/GoodsShouldKnowCell.h"

#include "platform/WebView.h"

GoodsShouldKnowCell::GoodsShouldKnowCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    _webView = new pf::WebView(QRectF(7, 10, 306, 80), contentView());
    _webView->setBackgroundColor(Qt::transparent);
    _webView->setUserInteractionEnabled(false);
    _webView->setDelegate(this);
}

// The web view is still alive here and must not call back into a cell that is going away.
GoodsShouldKnowCell::~GoodsShouldKnowCell() { _webView->setDelegate(nullptr); }

void GoodsShouldKnowCell::setDescHeight(double height) {
    _descHeight = height;
    // The 10 points above the page come off its height, which never falls below 0.
    _webView->setFrame(QRectF(7, 10, 306, std::max(0.0, height - 10)));
}

void GoodsShouldKnowCell::setDescStr(const QString& html) {
    _descStr = html;
    _webView->loadHTMLString(html);
}

void GoodsShouldKnowCell::didFinishLoad(pf::WebView* view) {
    const double height =
        view->stringByEvaluatingJavaScript(QStringLiteral("document.body.offsetHeight")).toInt() + 20;
    // A body of 180 reports 200. Once the row has taken 200, another load of the same height
    // reports nothing, which ends the exchange.
    if (onHeight && height != _descHeight) onHeight(height);
}

#include "moc_GoodsShouldKnowCell.cpp"
