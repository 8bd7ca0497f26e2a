#pragma once

namespace pf {
class View;
class WebView;
}  // namespace pf

// Plain views.
class UIViewExtend final {
public:
    // A new view with a clear background and a zero frame, without a superview.
    static pf::View* view();
};

// Web-view clean-up before a screen lets its web view go.
class UIWebViewExtend final {
public:
    // Clears the delegate, stops loading and shows a page of one space, so that no late callback
    // reaches a delegate that is gone.
    static void cleanForDealloc(pf::WebView* webView);
};
