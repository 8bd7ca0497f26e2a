#pragma once

#include "kit/GXCell.h"
#include "users/GXUserSocial.h"

class BlackListCell;
class GXCachedImageView;

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// Told when the row's button is tapped (take off or put on the blacklist); the avatar's taps go
// to the same object through onHeadClicked.
class BlackListCellDelegate {
public:
    virtual ~BlackListCellDelegate() = default;
    virtual void blackListCellDidDefriendButtonClicked(BlackListCell* cell) {}
    virtual void onHeadClicked(const QString& userCode) {}
};

// A row of the blacklist: avatar with its certification badge, name, sex symbol, signature, and a
// button that reads "解除黑名单" for a blacklisted user and "拉入黑名单" otherwise.
class BlackListCell final : public GXCell {
    Q_OBJECT
public:
    explicit BlackListCell(const QString& reuseIdentifier = QStringLiteral("BlackListCell"));

    void loadUser(const GXUserSocial& user);
    const GXUserSocial& user() const { return _user; }
    void setDelegate(BlackListCellDelegate* delegate) { _delegate = delegate; }
    void defriendButtonClicked();

    pf::Label* labName() const { return _labName; }
    pf::Label* labSignature() const { return _labSignature; }
    pf::Button* btnDefriend() const { return _btnDefriend; }
    pf::ImageView* ivGender() const { return _ivGender; }
    GXCachedImageView* viewHead() const { return _viewHead; }
    pf::ImageView* ivCertification() const { return _ivCertification; }

    void layoutSubviews() override;

private:
    GXUserSocial _user;
    BlackListCellDelegate* _delegate = nullptr;
    GXCachedImageView* _viewHead = nullptr;
    pf::ImageView* _ivCertification = nullptr;
    pf::Label* _labName = nullptr;
    pf::ImageView* _ivGender = nullptr;
    pf::Label* _labSignature = nullptr;
    pf::Button* _btnDefriend = nullptr;
    pf::ImageView* _ivLine = nullptr;
};
