#pragma once

#include "kit/GXCell.h"

#include <QPointer>

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class GXUserCenterPersonModel;

// A person row of the searches and the chat-partner picker: avatar with its certification badge,
// nickname with the sex symbol after it, department, and a private-message button as accessory
// (the screen gives the button its action).
class FriendSearchFocusCell final : public GXCell {
    Q_OBJECT
public:
    explicit FriendSearchFocusCell(const QString& reuseIdentifier = {});

    const std::shared_ptr<GXUserCenterPersonModel>& user() const { return _user; }
    // Fills the row; the avatar shown is kept in the person for the next time.
    void setUser(const std::shared_ptr<GXUserCenterPersonModel>& user);
    // The badge from the file cache, else downloaded into it; nothing for a text that is no URL.
    void downloadAuthIcon(const QString& url);

    pf::ImageView* avatarView() const { return _imageView; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* infoLabel() const { return _infoLabel; }
    pf::ImageView* genderView() const { return _genderView; }
    pf::Button* chatButton() const { return _chatButton; }

    void layoutSubviews() override;

private:
    QObject* freshLoad();

    std::shared_ptr<GXUserCenterPersonModel> _user;
    pf::ImageView* _imageView;
    pf::ImageView* _ivCertification;
    pf::Label* _nameLabel;
    pf::Label* _infoLabel;
    pf::ImageView* _genderView;
    pf::View* _viewLine;
    pf::Button* _chatButton;
    QPointer<QObject> _load;
};
