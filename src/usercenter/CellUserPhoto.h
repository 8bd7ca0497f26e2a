#pragma once

#include "kit/GXCell.h"
#include "session/GXUserCenterPhotoWallModel.h"

#include <QList>

#include <memory>

namespace pf {
class ImageView;
}

class CellUserPhoto;
class UserPhotoView;

// What the photo wall reports.
class UserPhotoDelegate {
public:
    virtual ~UserPhotoDelegate() = default;
    virtual void userPhotoCellDidPhotoClicked(CellUserPhoto* /*cell*/, UserPhotoView* /*slot*/) {}
};

// The photo wall row: up to four photo slots side by side, then the add slot; a hint picture
// while the wall is empty.
class CellUserPhoto : public GXCell {
    Q_OBJECT
public:
    using Photos = QList<std::shared_ptr<GXUserCenterPhotoWallModel>>;

    explicit CellUserPhoto(const QString& reuseIdentifier = {});
    ~CellUserPhoto() override;

    // Four photo slots, then the add slot.
    const QList<UserPhotoView*>& arrView() const { return _arrView; }
    pf::ImageView* ivWords() const { return _ivWords; }
    const Photos& arrPhoto() const { return _arrPhoto; }
    void setArrPhoto(const Photos& photos);
    // Not owned; the owner clears it before it goes away.
    UserPhotoDelegate* delegate() const { return _delegate; }
    void setDelegate(UserPhotoDelegate* delegate) { _delegate = delegate; }

    virtual void reloadPhotos();
    void photoButtonClicked(UserPhotoView* slot);

    void layoutSubviews() override;

protected:
    QList<UserPhotoView*> _arrView;
    pf::ImageView* _ivWords;
    Photos _arrPhoto;
    UserPhotoDelegate* _delegate = nullptr;
};
