/*
 * Picks a list row's background picture from its place in the group: count and index become a
 * type, the type becomes a picture name, and the picture is made stretchable to fit the row.
 */
#include "kit/GXCell.h"

#include "kit/UIImageExtend.h"
#include "platform/ImageView.h"

GXCell::GXCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(style, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
}

pf::TableViewCell* GXCell::blankCell() {
    auto* cell = new pf::TableViewCell(Style::Default, QStringLiteral("nilcell"));
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

pf::Image GXCell::imageForType(int type, bool selected) {
    // Stays for Single and for a type outside the cases below.
    const char* position = "single";
    switch (type) {
        case Up:
            position = "up";
            break;
        case Middle:
            position = "middle";
            break;
        case Down:
            position = "down";
            break;
        default:
            break;
    }
    const QString name =
        QStringLiteral("com_list_%1_%2").arg(QLatin1String(position), selected ? "select" : "normal");
    const pf::Image image = UIImageExtend::imageNamedWithNoCache(name);
    if (image.isNull()) return {};
    // Caps of half the size less 1 leave a middle of 2 to stretch: a picture 20 high and 30 wide
    // gets 9 and 14.
    const double v = image.size().height() / 2 - 1, h = image.size().width() / 2 - 1;
    return image.resizable(pf::EdgeInsets(v, h, v, h));
}

pf::Image GXCell::imageForCount(int count, int index, bool selected) {
    return imageForType(typeForCount(count, index), selected);
}

pf::ImageView* GXCell::cellBGForType(int type, bool selected) {
    auto* view = new pf::ImageView();
    view->setImage(imageForType(type, selected));
    return view;
}

pf::ImageView* GXCell::cellBGForCount(int count, int index, bool selected) {
    return cellBGForType(typeForCount(count, index), selected);
}

// With 3 rows, indexes 0, 1 and 2 give Up, Middle and Down. A count of 0 or 1 gives Single
// whatever the index; in a longer list an index out of range gives Middle.
int GXCell::typeForCount(int count, int index) {
    if (count < 2) return Single;
    if (index == 0) return Up;
    if (index == count - 1) return Down;
    return Middle;
}

#include "moc_GXCell.cpp"
