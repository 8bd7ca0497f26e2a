#pragma once

#include "platform/TableViewCell.h"

// A plain row of a takeaway order entry: clear, a 14-pt text and a disclosure indicator, its
// backgrounds moved in by 4 pt.
class GXZuzOraOrderCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit GXZuzOraOrderCell(const QString& reuseIdentifier = {});
    void layoutSubviews() override;
};
