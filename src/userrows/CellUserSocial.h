#pragma once

#include "kit/GXCell.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A row of a counted list: icon, title, count, a "1" badge (hidden) and the disclosure arrow.
class CellUserSocial final : public GXCell {
    Q_OBJECT
public:
    explicit CellUserSocial(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    pf::ImageView* iconView() const { return _icon; }
    pf::Label* titleLabel() const { return _title; }
    pf::Label* numberLabel() const { return _number; }
    pf::Button* badgeButton() const { return _badge; }
    pf::ImageView* arrowView() const { return _arrow; }

    void layoutSubviews() override;

private:
    pf::ImageView* _icon;
    pf::Label* _title;
    pf::Label* _number;
    pf::Button* _badge;
    pf::ImageView* _arrow;
};
