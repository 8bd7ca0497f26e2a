/*
 * Creates clear views and quiets web views before release.
 */
#include "kit/UIViewExtend.h"

#include "platform/View.h"
#include "platform/WebView.h"

pf::View* UIViewExtend::view() {
    auto* v = new pf::View(QRectF());
    v->setBackgroundColor(QColor());
    return v;
}

void UIWebViewExtend::cleanForDealloc(pf::WebView* webView) {
    if (!webView) return;
    // Detached first, so that the two calls below cannot report to it.
    webView->setDelegate(nullptr);
    webView->stopLoading();
    webView->loadHTMLString(QStringLiteral(" "));
}
