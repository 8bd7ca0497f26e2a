#pragma once

#include "kit/GXController.h"

namespace pf {
class WebView;
}

// The registration agreement, an HTML document among the application's resources.
class GXProtocalController final : public GXController {
    Q_OBJECT
public:
    explicit GXProtocalController(QObject* parent = nullptr);

    pf::WebView* webview() const { return _webview; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::WebView* _webview = nullptr;
};
