#pragma once

#include "platform/View.h"
#include "services/PendingCall.h"
#include "users/GXUser.h"

#include <QList>

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace pf

// What a participant tile tells its screen.
class UserHeadDelegate {
public:
    virtual ~UserHeadDelegate() = default;
    virtual void userHeadDidTapped(const GXUser& user) {}
};

// One participant: the avatar with its certification icon over the name, in an 85-point square
// centred in the tile. The avatar comes from the user, the avatar cache or a download (with a
// spinner); the tile's downloads end when it goes.
class UserSquaredView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kBoxSide = 85;
    static constexpr double kAvatarSide = 50;

    static constexpr double kAuthSide = 21;
    static constexpr double kSpinnerSide = 20;

    explicit UserSquaredView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~UserSquaredView() override;

    const GXUser& user() const { return _user; }
    void setUser(const GXUser& user);
    // Not owned.
    void setDelegate(UserHeadDelegate* delegate) { _delegate = delegate; }
    pf::Button* avatar() const { return _btnHead; }
    pf::Label* nameLabel() const { return _labName; }
    pf::ImageView* certificationView() const { return _ivAuth; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }
    bool isDownloading() const { return _request.isRunning(); }

private:
    GXUser _user;
    UserHeadDelegate* _delegate = nullptr;
    pf::View* _box = nullptr;
    pf::Button* _btnHead = nullptr;
    pf::Label* _labName = nullptr;
    pf::ImageView* _ivAuth = nullptr;
    pf::ActivityIndicatorView* _spinner = nullptr;
    PendingCall _request;
    PendingCall _authRequest;
};
