#pragma once

#include "platform/Clock.h"
#include "platform/ImageView.h"
#include "platform/ViewController.h"

#include <QPointer>

class SplashDelegate;

// The launch picture over the whole window; 1.5 s after its view is made it hands over to its
// delegate.
class GXSplashController final : public pf::ViewController {
    Q_OBJECT
public:
    static constexpr qint64 kHandOverDelayMs = 1500;
    static constexpr char kPictureName[] = "Default-568h";

    explicit GXSplashController(QObject* parent = nullptr);
    ~GXSplashController() override;

    // Not owned.
    SplashDelegate* delegate() const { return _delegate; }
    void setDelegate(SplashDelegate* delegate) { _delegate = delegate; }
    pf::ImageView* imgView() const { return _imgView; }

    // The launch picture's file: the plain one on a display of pixel ratio 1, else the retina one.
    static QString launchPicturePath();
    static pf::Image launchPicture();

    // Tells the delegate that the splash will finish, then that it did.
    void hideLanuchAnimation();

protected:
    void loadView() override;

private:
    SplashDelegate* _delegate = nullptr;
    QPointer<pf::ImageView> _imgView;
};
