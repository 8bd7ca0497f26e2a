#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicDirector.h"

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace pf

// The row of a live-programme item: "参加了活动", the programme's name in a tag and its poster.
class GXDCellDirector : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellDirector(const QString& reuseIdentifier = QStringLiteral("GXDCellDirector"),
                             QWidget* parent = nullptr);

    static double heightForDynamicDirector(const GXDynamicDirector& item);
    void setDynamicDirector(const std::shared_ptr<GXDynamicDirector>& item);
    pf::Button* btnName() const { return _btnName; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    pf::Label* labDesc() const { return _labDesc; }
    // Turns while the poster downloads.
    pf::ActivityIndicatorView* activity() const { return _activity; }
    void clearRequest() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<GXDynamicDirector> _item;
    pf::Label* _labDesc;
    pf::Button* _btnName;
    pf::ImageView* _ivPoster;
    pf::ActivityIndicatorView* _activity;
};
