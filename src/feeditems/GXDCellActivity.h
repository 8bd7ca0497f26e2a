#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicActivity.h"

namespace pf {
class ActivityIndicatorView;
class ImageView;
class Label;
}  // namespace pf

// The row of an activity item: a one-line description and the activity's poster.
class GXDCellActivity : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellActivity(const QString& reuseIdentifier = QStringLiteral("GXDCellActivity"),
                             QWidget* parent = nullptr);

    static double heightForDynamicActivity(const GXDynamicActivity& item);
    void setDynamicActivity(const std::shared_ptr<GXDynamicActivity>& item);
    pf::Label* labDesc() const { return _labDesc; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    // Turns while the poster downloads.
    pf::ActivityIndicatorView* activity() const { return _activity; }
    void clearRequest() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<GXDynamicActivity> _item;
    pf::Label* _labDesc;
    pf::ImageView* _ivPoster;
    pf::ActivityIndicatorView* _activity;
};
