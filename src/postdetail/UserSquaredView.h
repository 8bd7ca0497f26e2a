#pragma once

#include "platform/View.h"
#include "users/GXUser.h"

namespace pf {
class Button;
class Label;
}  // namespace pf

// What a participant tile tells its screen.
class UserHeadDelegate {
public:
    virtual ~UserHeadDelegate() = default;
    virtual void userHeadDidTapped(const GXUser& user) {}
};

// One participant: the avatar over the name, in an 85-point square centred in the tile.
class UserSquaredView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kBoxSide = 85;
    static constexpr double kAvatarSide = 50;

    explicit UserSquaredView(const QRectF& frame = {}, QWidget* parent = nullptr);

    const GXUser& user() const { return _user; }
    void setUser(const GXUser& user);
    // Not owned.
    void setDelegate(UserHeadDelegate* delegate) { _delegate = delegate; }
    pf::Button* avatar() const { return _btnHead; }
    pf::Label* nameLabel() const { return _labName; }

private:
    GXUser _user;
    UserHeadDelegate* _delegate = nullptr;
    pf::View* _box = nullptr;
    pf::Button* _btnHead = nullptr;
    pf::Label* _labName = nullptr;
};
