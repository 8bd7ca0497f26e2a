#pragma once

#include "platform/View.h"

#include <QPointer>

namespace pf {

class ViewController;

// A top-level window: the screen the application draws on (320 points wide, the screen's height
// unless given). The root view controller's view fills it; overlays (dialogs, banners) are added
// above it as subviews.
class Window : public View {
    Q_OBJECT
public:
    static constexpr double kStatusBarHeight = 20;

    // An empty frame takes the main screen's bounds.
    explicit Window(const QRectF& frame = {});
    ~Window() override;

    ViewController* rootViewController() const { return _root.data(); }
    // Replaces the root view (kept below overlays). A controller without a QObject parent is
    // adopted and deleted when it is replaced.
    void setRootViewController(ViewController* vc);

    void makeKeyAndVisible();
    bool isKeyWindow() const;

    void layoutSubviews() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<ViewController> _root;
    bool _ownsRoot = false;
    bool _shown = false;
};

}  // namespace pf
