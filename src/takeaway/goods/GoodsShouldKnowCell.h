#pragma once

#include "kit/GXCell.h"
#include "platform/WebViewDelegate.h"

#include <functional>

namespace pf {
class WebView;
}

// The goods page's purchase notes: the notes' HTML in a page that takes no touches. Once shown,
// the page's height (and 20) is reported through onHeight when it differs from the row's.
class GoodsShouldKnowCell final : public GXCell, public pf::WebViewDelegate {
    Q_OBJECT
public:
    explicit GoodsShouldKnowCell(const QString& reuseIdentifier = QStringLiteral("goodsNotesCell"),
                                 QWidget* parent = nullptr);
    ~GoodsShouldKnowCell() override;

    const QString& descStr() const { return _descStr; }
    void setDescStr(const QString& html);
    double descHeight() const { return _descHeight; }
    void setDescHeight(double height);
    std::function<void(double height)> onHeight;

    pf::WebView* webView() const { return _webView; }
    void didFinishLoad(pf::WebView* view) override;

private:
    QString _descStr;
    double _descHeight = 0;
    pf::WebView* _webView = nullptr;
};
