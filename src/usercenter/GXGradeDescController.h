#pragma once

#include "kit/GXController.h"
#include "platform/WebView.h"

#include <QPointer>
#include <QString>

// A description page of the level system ("等级说明", "获取积分"): a web page with the title the
// opener sets. An address that forms no URL leaves the page blank.
class GXGradeDescController final : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString strURL READ strURL WRITE setStrURL)
public:
    explicit GXGradeDescController(QObject* parent = nullptr);

    QString strURL() const { return _strURL; }
    void setStrURL(const QString& url) { _strURL = url; }
    pf::WebView* webview() const { return _webview; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString _strURL;
    QPointer<pf::WebView> _webview;
};
