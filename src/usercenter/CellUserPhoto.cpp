/*
 * Spreads a list of photo models over a fixed row of slots and places them side by side.
 * setArrPhoto stores the list and reloadPhotos fills the slots, hides the spare ones and asks for
 * a new layout. layoutSubviews then reads the photos back from the slots to find the add slot's
 * place, so the slots must be filled first. Taps go through photoButtonClicked to the delegate.
 */
#include "usercenter/CellUserPhoto.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserPhotoView.h"

namespace M = UserCenterMetrics;

CellUserPhoto::CellUserPhoto(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    // Runs one turn past the photo slots: index kWallPhotos becomes the add slot, and the other
    // methods rely on finding it there.
    for (int i = 0; i <= M::kWallPhotos; ++i) {
        auto* slot = new UserPhotoView();
        slot->setIsAdd(i == M::kWallPhotos);
        slot->button()->addAction(pf::Control::TouchUpInside,
                                  [this, slot](pf::Control*) { photoButtonClicked(slot); });
        contentView()->addSubview(slot);
        _arrView.append(slot);
    }
    _ivWords = new pf::ImageView(pf::Image::named(QStringLiteral("user_ic_words")));
    contentView()->addSubview(_ivWords);
    reloadPhotos();
}

CellUserPhoto::~CellUserPhoto() { _delegate = nullptr; }

void CellUserPhoto::setArrPhoto(const Photos& photos) {
    _arrPhoto = photos;
    reloadPhotos();
}

void CellUserPhoto::reloadPhotos() {
    for (int i = 0; i < M::kWallPhotos; ++i) {
        UserPhotoView* slot = _arrView[i];
        if (i < _arrPhoto.size()) {
            slot->setPhoto(_arrPhoto[i]);
            slot->setHidden(false);
        } else {
            slot->setPhoto(nullptr);
            slot->setHidden(true);
        }
    }
    // A full wall leaves no room for the add slot; models beyond the last photo slot stay in
    // _arrPhoto unseen.
    _arrView[M::kWallPhotos]->setHidden(_arrPhoto.size() >= M::kWallPhotos);
    _ivWords->setHidden(!_arrPhoto.isEmpty());
    setNeedsLayout();
}

void CellUserPhoto::photoButtonClicked(UserPhotoView* slot) {
    if (_delegate) _delegate->userPhotoCellDidPhotoClicked(this, slot);
}

void CellUserPhoto::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF b = bounds();
    const QRectF row = b.adjusted(M::kPersonRowInset, 0, -M::kPersonRowInset, 0);
    if (backgroundView()) backgroundView()->setFrame(row);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(row);
    const double y = (b.height() - M::kWallSlot) / 2;
    double x = M::kWallFirstX;
    for (int i = 0; i < M::kWallPhotos; ++i) {
        _arrView[i]->setFrame(QRectF(x, y, M::kWallSlot, M::kWallSlot));
        // An empty slot does not move x, so the hidden ones pile up at the next free place, which
        // the add slot then takes. With two photos, x has moved two steps and the add slot stands
        // third.
        if (_arrView[i]->photo()) x += M::kWallSlot + M::kWallGap;
    }
    _arrView[M::kWallPhotos]->setFrame(QRectF(x, y, M::kWallSlot, M::kWallSlot));
    _ivWords->setFrame(QRectF(b.width() - M::kWallWords[0] - M::kWallWordsRight,
                              (b.height() - M::kWallWords[1]) / 2, M::kWallWords[0], M::kWallWords[1]));
}

#include "moc_CellUserPhoto.cpp"
