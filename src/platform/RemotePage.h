#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace pf {

// A web engine that shows remote pages (http and https) for WebView, loaded from its own module
// the first time a remote page is shown, so no process pays for the engine before it needs it.
// WebView keeps the history, asks its delegate and reports loads; the engine only shows pages.
class RemotePage {
public:
    virtual ~RemotePage() = default;

    // The widget showing the page; WebView parents and lays it out.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    virtual QString title() const = 0;
    // The height of the page's content in points.
    virtual double contentHeight() const = 0;

    // A navigation the page itself starts (a link, a form, a script): the answer says whether it
    // goes ahead. Loads asked for through load() are not offered.
    std::function<bool(const QUrl& url, bool linkClicked)> navigationRequested;
    // A load has ended: ok, the page's address and its text.
    std::function<void(bool ok, const QUrl& url, const QString& text)> loadEnded;

    // The engine of this process, created on first use with parent as its widget's parent; null
    // when the module is missing or cannot start (WebView then shows pages as text).
    static RemotePage* create(QWidget* parent);
    // Whether remote pages may use the engine: not in test mode unless a test asks for it, and not
    // with CAMPUS_NO_WEBENGINE set.
    static bool enabled();
    static void setEnabledForTesting(bool enabled);
};

}  // namespace pf

// The module's entry point.
extern "C" {
using CampusCreateRemotePage = pf::RemotePage* (*)(QWidget* parent);
}
