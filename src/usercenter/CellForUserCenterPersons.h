#pragma once

#include "userrows/CellForUserCenter.h"

#include <QPointer>

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class CellForUserCenterPersons;
class GXUserCenterPersonModel;

// What a person row tells its list. Both taps are optional.
class PersonCellDelegate {
public:
    virtual ~PersonCellDelegate() = default;
    // The private-message button was tapped.
    virtual void personCellDidChatButtonClicked(CellForUserCenterPersons* cell) {}
    // The follow / unfollow button was tapped.
    virtual void personCellDidOperationButtonClicked(CellForUserCenterPersons* cell) {}
};

// A person of a people list: avatar with its certification badge, nickname, sex, signature, and the
// follow button or the private-message button.
class CellForUserCenterPersons final : public CellForUserCenter {
    Q_OBJECT
public:
    explicit CellForUserCenterPersons(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // Shows the person. followed: what the follow button offers ("取消关注" when followed, else
    // "关注"); the list decides it. The avatar comes from the person's stored picture, the avatar
    // cache or a download (the previous row's download is dropped); the picture shown is stored in
    // the person.
    void loadPerson(const std::shared_ptr<GXUserCenterPersonModel>& person, bool followed);
    // The badge from the file cache, else downloaded into it.
    void downloadAuthIcon(const QString& url);
    const std::shared_ptr<GXUserCenterPersonModel>& person() const { return _person; }

    pf::ImageView* imgvIcon() const { return _imgvIcon; }
    pf::ImageView* imgvAuthen() const { return _imgvAuthen; }
    pf::Label* lblName() const { return _lblName; }
    pf::Label* lblIntroduction() const { return _lblIntroduction; }
    pf::ImageView* imgvGender() const { return _imgvGender; }
    pf::Button* btnOperation() const { return _btnOperation; }
    pf::Button* btnChat() const { return _btnChat; }
    // Not owned.
    PersonCellDelegate* delegate() const { return _delegate; }
    void setDelegate(PersonCellDelegate* delegate) { _delegate = delegate; }

    void layoutSubviews() override;

private:
    // The context of this person's picture loads: replaced on every load, so a late picture of the
    // previous person never reaches the row.
    QObject* freshLoad();

    pf::ImageView* _imgvIcon;
    pf::ImageView* _imgvAuthen;
    pf::Label* _lblName;
    pf::Label* _lblIntroduction;
    pf::ImageView* _imgvGender;
    pf::Button* _btnOperation;
    pf::Button* _btnChat;
    PersonCellDelegate* _delegate = nullptr;
    std::shared_ptr<GXUserCenterPersonModel> _person;
    QPointer<QObject> _load;
    double _nameWidth = 0;
};
