#pragma once

#include "campus/GXOrlentController.h"
#include "platform/WebView.h"
#include "platform/WebViewDelegate.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

// A page of text from the campus platform or a web address: a profile's content, a department's
// description, or a page loaded from `url`, in that order of preference. Links open a page of
// their own on top. Nothing in the application opens it today.
class OverviewWebController final : public GXOrlentController, public pf::WebViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString navtitle READ navtitle WRITE setNavtitle)
public:
    static constexpr char kBackground[] = "f9f9f9";
    static constexpr double kInset = 9;

    explicit OverviewWebController(QObject* parent = nullptr);
    ~OverviewWebController() override;

    QString url() const { return _url; }
    void setUrl(const QString& url) { _url = url; }
    QString navtitle() const { return _navtitle; }
    void setNavtitle(const QString& title) { _navtitle = title; }
    // The kind of platform text the page shows (a profile index field's type).
    void setProfileType(qint32 type) { _profileType = type; }
    // The department whose description the page shows, when it shows no profile text.
    void setDepartmentId(qint64 id) { _departmentId = id; }

    pf::WebView* webview() const { return _webview; }
    // A service text as the page shows it.
    static QString pageForText(const QString& text);

    // pf::WebViewDelegate
    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;
    void didFinishLoad(pf::WebView* view) override;
    void didFailLoad(pf::WebView* view, const pf::WebError& error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadContent();
    void showText(const QString& text);
    void showProgress();
    void hideProgress();

    QString _url;
    QString _navtitle;
    std::optional<qint32> _profileType;
    std::optional<qint64> _departmentId;
    QPointer<pf::WebView> _webview;
    bool _progressShown = false;
};
