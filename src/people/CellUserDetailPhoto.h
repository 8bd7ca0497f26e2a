#pragma once

#include "kit/GXCell.h"
#include "session/GXUserCenterPhotoWallModel.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace pf {
class ImageView;
}

// The photo row of another user's page: up to four 68 × 68 photos side by side, vertically
// centred. Of the five photo views the last (the own home's "add" view) and the words picture are
// always hidden. A tap on a photo reports the view's position among all five.
class CellUserDetailPhoto final : public GXCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 98;
    static constexpr int kViews = 5;

    explicit CellUserDetailPhoto(const QString& reuseIdentifier = QStringLiteral("userphotoid"),
                                 QWidget* parent = nullptr);

    void setPhotos(const QList<std::shared_ptr<GXUserCenterPhotoWallModel>>& photos) { _photos = photos; }
    const QList<std::shared_ptr<GXUserCenterPhotoWallModel>>& arrPhoto() const { return _photos; }
    const QList<pf::ImageView*>& arrView() const { return _views; }
    pf::ImageView* ivWords() const { return _ivWords; }
    void setPhotoTapped(std::function<void(int index)> tapped) { _tapped = std::move(tapped); }

    // Shows photo i in view i (hidden without one); the last view and the words stay hidden.
    void reloadPhotos();
    void layoutSubviews() override;

private:
    QList<std::shared_ptr<GXUserCenterPhotoWallModel>> _photos;
    QList<pf::ImageView*> _views;
    pf::ImageView* _ivWords;
    std::function<void(int)> _tapped;
    QPointer<QObject> _load;
};
