#pragma once

#include "platform/View.h"
#include "users/GXUserSocial.h"

#include <QPointer>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The card of one recommended user: avatar on a frame, nickname and a check box.
class GXFollowView final : public pf::View {
    Q_OBJECT
public:
    explicit GXFollowView(const QRectF& frame = {}, QWidget* parent = nullptr);

    const GXUserSocial& user() const { return _user; }
    void setUser(const GXUserSocial& user);
    // Shows the avatar (the user's picture, else the default head and a download) and the name.
    void refresh();
    // The check box's action: toggles it.
    void check();

    pf::Button* btnFollow() const { return _btnFollow; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::Label* labName() const { return _labName; }

    void layoutSubviews() override;

private:
    pf::ImageView* _ivFrame;
    pf::ImageView* _ivHead;
    pf::Label* _labName;
    pf::Button* _btnFollow;
    GXUserSocial _user;
    QPointer<QObject> _load;
};
