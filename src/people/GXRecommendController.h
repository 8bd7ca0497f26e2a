#pragma once

#include "kit/GXController.h"
#include "people/GXFollowView.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QPointer>

namespace pf {
class Button;
}

// The recommended users at the end of a login road that created or completed an account: a card
// per user, every one checked at first; the enter button follows the checked users and enters the
// application. Leaving the page finishes the login (the action the account folder registers under
// kFinishLoginAction).
class GXRecommendController : public GXController {
    Q_OBJECT
public:
    static constexpr char kFinishLoginAction[] = "finishLoginFromRecommended";

    explicit GXRecommendController(QObject* parent = nullptr);

    pf::Button* btnFollow() const { return _btnFollow; }
    pf::Button* btnEnter() const { return _btnFollow; }
    const QList<GXUserSocial>& arrUsers() const { return _arrUsers; }
    const QList<QPointer<GXFollowView>>& arrFollowView() const { return _arrFollowView; }

    void downloadRecommendUsers();
    void showAllUsers();
    // The enter button: follows the checked users, or enters at once when none is checked.
    void follow();
    void back(pf::Control* sender = nullptr) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    pf::Button* _btnFollow = nullptr;
    QList<GXUserSocial> _arrUsers;
    QList<QPointer<GXFollowView>> _arrFollowView;
    int _progressShown = 0;
};
