#pragma once

#include "activityrows/GXActivityListModel.h"
#include "platform/TableViewCell.h"

class GXCachedImageView;

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The row of an activity: poster thumbnail, title, time range, type, people signed up and a state
// badge in the lower right corner.
class CellForActivityList : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellForActivityList(const QString& reuseIdentifier = QStringLiteral("activityListCell"));

    // The badge picture of the activity's state.
    static QString stateImageForActivity(const GXActivityListModel& activity);
    void loadActivityListData(const GXActivityListModel& activity);

    GXCachedImageView* imgvIcon() const { return _imgvIcon; }
    pf::Label* lblName() const { return _lblName; }
    pf::Label* lblLocationName() const { return _lblLocationName; }
    pf::Label* lblType() const { return _lblType; }
    pf::Label* lblParticipant() const { return _lblParticipant; }
    pf::ImageView* imgvState() const { return _imgvState; }

    void layoutSubviews() override;

private:
    void configure();

    GXCachedImageView* _imgvIcon = nullptr;
    pf::Label* _lblName = nullptr;
    pf::Label* _lblLocationName = nullptr;
    pf::Label* _lblType = nullptr;
    pf::Label* _lblParticipant = nullptr;
    pf::ImageView* _imgvState = nullptr;
    pf::ImageView* _ivLine = nullptr;
};
