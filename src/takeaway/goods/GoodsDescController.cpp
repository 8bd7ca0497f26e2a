/*
 * Shows a description's HTML in a web view below a fixed heading. loadView builds the views and
 * makes the controller the web view's delegate; viewDidLoad then loads the HTML once, so descStr
 * must be set before the view loads. Link taps come back through the delegate and lead to another
 * screen.
 */
#include "takeaway/goods/GoodsDescController.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/WebView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsRowLook.h"

GoodsDescController::GoodsDescController(QObject* parent) : ZuzOraCommenController(parent) {}

// The web view holds this object as its delegate, so the tie is cut before the controller goes.
// The pointer is null if the view was never loaded or is already deleted.
GoodsDescController::~GoodsDescController() {
    if (_webView) _webView->setDelegate(nullptr);
}

void GoodsDescController::loadView() {
    // Must come first, as the code below uses the navigation bar and the view.
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("商品介绍"));
    view()->setBackgroundColor(Qt::white);
    const double barBottom = navbar()->frame().bottom();
    auto* heading = new pf::Label(QRectF(0, barBottom + 13, 320, 15), view());
    heading->setText(QStringLiteral("-商品介绍-"));
    heading->setFont(pf::Font::systemFont(14));
    heading->setTextAlignment(pf::TextAlignment::Center);
    heading->setTextColor(GoodsRowLook::hex("f2482f"));
    auto* line = new pf::ImageView(QRectF(7.5, barBottom + 31, 305, 3), view());
    line->setImage(pf::Image::named(QStringLiteral("com_item_line")));
    _webView = new pf::WebView(QRectF(7, barBottom + 36, 306, contentRect().height() - 50), view());
    _webView->setBackgroundColor(Qt::transparent);
    _webView->setDelegate(this);
}

void GoodsDescController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    initHomeButton();
    hideLoadingView();
    _webView->loadHTMLString(_descStr, QUrl(TakeawayService::serviceBase()));
}

// Loads other than link taps go ahead, the initial HTML among them. For a tap, returning false
// keeps the description in place while the address is pushed as a new screen.
bool GoodsDescController::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType type) {
    if (type != pf::WebNavigationType::LinkClicked) return true;
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ZuzOraWebController"),
                                 {{"url", url.toString()}});
    return false;
}

void GoodsDescController::didFinishLoad(pf::WebView*) { hideLoadingView(); }

void GoodsDescController::didFailLoad(pf::WebView*, const pf::WebError&) { hideLoadingView(); }

#include "moc_GoodsDescController.cpp"
