#pragma once

#include "kit/GXController.h"

namespace pf {
class Button;
}

// The recommended users at the end of a login road that created or completed an account. So far
// only its enter button: leaving the screen finishes the login (the action the account folder
// registers under kFinishLoginAction).
class GXRecommendController : public GXController {
    Q_OBJECT
public:
    static constexpr char kFinishLoginAction[] = "finishLoginFromRecommended";

    explicit GXRecommendController(QObject* parent = nullptr);

    pf::Button* btnEnter() const { return _btnEnter; }
    void back(pf::Control* sender = nullptr) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::Button* _btnEnter = nullptr;
};
