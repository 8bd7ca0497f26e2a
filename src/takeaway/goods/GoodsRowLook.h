#pragma once

#include "commerce/Goods.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>

class GXCachedImageView;

namespace pf {
class Button;
class Image;
class ImageView;
class Label;
class TableViewCell;
class View;
}  // namespace pf

// The look the goods rows of the lists and of the search share: the row backgrounds, the label
// fonts and colours, the add-to-cart button's pictures, and the goods' picture, name and stars.
class GoodsRowLook final {
public:
    static void styleRow(pf::TableViewCell* cell);
    static pf::ImageView* rowBackground(pf::View* parent);
    static void styleLabels(pf::Label* name, pf::Label* desc, pf::Label* price, pf::Label* stars);
    static void stylePurchaseButton(pf::Button* button);
    // Picture (file of the goods' icon, the placeholder meanwhile), name, subtitle and stars.
    static void fill(const commerce::Goods& goods, GXCachedImageView* image, pf::Label* name, pf::Label* desc,
                     pf::Label* stars);
    // Shows the picture at the address through the file cache (the placeholder meanwhile); an empty
    // address shows the placeholder alone.
    static void showPicture(GXCachedImageView* view, const QString& address);
    // The address of the goods' icon: the key its cached picture is found by.
    static QString iconUrl(const commerce::Goods& goods);

    // Small helpers of the goods views: a colour of six hex digits, a wire text, a frame table.
    static QColor hex(const char* text);
    static QString text(const std::optional<std::string>& value);
    static QRectF rect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }
    // A picture stretched between caps (top, left, bottom, right).
    static pf::Image capped(const char* name, double top, double left, double bottom, double right);
};
