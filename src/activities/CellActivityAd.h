#pragma once

#include "platform/TableViewCell.h"
#include "posters/MainAdCell.h"

// A row holding the poster carousel over its whole bounds.
class CellActivityAd final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CellActivityAd(const QString& reuseIdentifier = QStringLiteral("activityAdCell"));
    MainAdCell* viewAds() const { return _viewAds; }
    void layoutSubviews() override;

private:
    MainAdCell* _viewAds = nullptr;
};
