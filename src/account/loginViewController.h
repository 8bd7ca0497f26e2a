#pragma once

#include "kit/GXController.h"

namespace pf {
class Button;
class ImageView;
}  // namespace pf

// The login chooser, root of the login presentation: campus identity or community account.
class loginViewController final : public GXController {
    Q_OBJECT
public:
    explicit loginViewController(QObject* parent = nullptr);

    pf::Button* btnPlatform() const { return _btnPlatform; }
    pf::Button* btnCommunity() const { return _btnCommunity; }

    void platformButtonClicked();
    void communityButtonClicked();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::ImageView* _ivLogo = nullptr;
    pf::Button* _btnPlatform = nullptr;
    pf::Button* _btnCommunity = nullptr;
};
