/*
 * Declares a view of one followed user that keeps its own copy of the user and passes taps to a
 * delegate. It overrides the superview hook so that a view taken out of its row stops waiting for
 * its avatar.
 */
#pragma once

#include "feeditems/DCDelegate.h"
#include "platform/View.h"
#include "users/GXUserSocial.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// One followed user of a merged follow row: avatar, name and department; a tap reports the user.
class FollowMergedUserView final : public pf::View {
    Q_OBJECT
public:
    explicit FollowMergedUserView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~FollowMergedUserView() override;

    const GXUserSocial& user() const { return _user; }
    void setUser(const GXUserSocial& user);
    DCDelegate* delegate() const { return _delegate; }
    void setDelegate(DCDelegate* delegate) { _delegate = delegate; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labSchool() const { return _labSchool; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    // Run by the view's tap gesture; without a delegate it does nothing.
    void tapped();
    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    pf::ImageView* _ivHead;
    pf::ImageView* _ivCertification;
    pf::Label* _labName;
    pf::Label* _labSchool;
    // A copy, whose head picture is filled in when the avatar loads.
    GXUserSocial _user;
    // Not owned: it has to outlive this view or be replaced through setDelegate().
    DCDelegate* _delegate = nullptr;
};
