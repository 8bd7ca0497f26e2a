#pragma once

#include "platform/Image.h"
#include "platform/TableViewCell.h"

namespace pf {
class ImageView;
}

// The base of the application's table cells and the source of the grouped-list backgrounds that
// make a run of rows look like one rounded group.
class GXCell : public pf::TableViewCell {
    Q_OBJECT
public:
    // Position of a row in its group; any other value counts as Single.
    enum RowType { Single = 0, Up = 1, Middle = 2, Down = 3 };

    explicit GXCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                    QWidget* parent = nullptr);

    // A plain, clear cell with the reuse identifier "nilcell" for rows that show nothing; the
    // caller (the table) takes it.
    static pf::TableViewCell* blankCell();
    // The group background of a row type, stretching only its 2 × 2 point centre; null when the
    // picture is missing.
    static pf::Image imageForType(int type, bool selected);
    static pf::Image imageForCount(int count, int index, bool selected);
    // A new image view (no frame) showing that background; the caller owns it.
    static pf::ImageView* cellBGForType(int type, bool selected);
    static pf::ImageView* cellBGForCount(int count, int index, bool selected);
    // Single for groups under two rows, else Up for the first row, Down for the last, Middle between.
    static int typeForCount(int count, int index);
};
