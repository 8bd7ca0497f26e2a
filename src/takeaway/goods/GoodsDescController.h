#pragma once

#include "platform/WebView.h"
#include "platform/WebViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

namespace pf {
class WebView;
}

// The full description of a goods item: the description's HTML under "-商品介绍-", relative
// addresses resolved against the takeaway services. A tapped link opens in a web screen of its own.
class GoodsDescController final : public ZuzOraCommenController, public pf::WebViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString descStr READ descStr WRITE setDescStr)
public:
    explicit GoodsDescController(QObject* parent = nullptr);
    ~GoodsDescController() override;

    QString descStr() const { return _descStr; }
    void setDescStr(const QString& html) { _descStr = html; }
    pf::WebView* webView() const { return _webView; }

    bool shouldStartLoad(pf::WebView* view, const QUrl& url, pf::WebNavigationType type) override;
    void didFinishLoad(pf::WebView* view) override;
    void didFailLoad(pf::WebView* view, const pf::WebError& error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString _descStr;
    QPointer<pf::WebView> _webView;
};
