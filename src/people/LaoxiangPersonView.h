#pragma once

#include "platform/View.h"

#include <QPointer>

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class GXUserCenterPersonModel;

// One square person tile of the people lists: the avatar filling the tile, a dark bar with the
// online dot, nickname and sex symbol, the certification badge, an optional rank badge and, for
// the kinds that have one, a caption under the tile (relation or distance). The view reaches below
// its square to hold the caption; the square is its tap area.
class LaoxiangPersonView final : public pf::View {
    Q_OBJECT
public:
    explicit LaoxiangPersonView(const QRectF& frame = {}, QWidget* parent = nullptr);

    const std::shared_ptr<GXUserCenterPersonModel>& person() const { return _person; }
    // Shows the person; the avatar shown is kept in the person for the next time.
    void setPerson(const std::shared_ptr<GXUserCenterPersonModel>& person);
    int controllerType() const { return _controllerType; }
    void setControllerType(int type) { _controllerType = type; }

    pf::ImageView* colorView() const { return _colorView; }
    pf::ImageView* personImageView() const { return _personImageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Button* genderView() const { return _genderView; }
    pf::Button* onlineView() const { return _onlineView; }
    pf::ImageView* cerView() const { return _cerView; }
    pf::Button* maybeView() const { return _maybeView; }
    // The tile's square in its superview's coordinates.
    QRectF squareFrame() const;

    void layoutSubviews() override;

private:
    QObject* freshLoad();

    std::shared_ptr<GXUserCenterPersonModel> _person;
    int _controllerType = 0;
    pf::ImageView* _personImageView;
    pf::ImageView* _colorView;
    pf::View* _bar;
    pf::Button* _onlineView;
    pf::Label* _nameLabel;
    pf::Button* _genderView;
    pf::ImageView* _cerView;
    pf::Button* _maybeView;
    QPointer<QObject> _load;
};
