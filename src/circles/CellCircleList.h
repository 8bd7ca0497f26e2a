#pragma once

#include "kit/GXCell.h"

namespace pf {
class ImageView;
class View;
}  // namespace pf

// A row of the circle picker: the circle's name, a check mark and a separator line.
class CellCircleList final : public GXCell {
    Q_OBJECT
public:
    explicit CellCircleList(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    pf::ImageView* ivChecked() const { return _ivChecked; }
    pf::View* ivLine() const { return _ivLine; }

    void layoutSubviews() override;

private:
    pf::ImageView* _ivChecked;
    pf::View* _ivLine;
};
