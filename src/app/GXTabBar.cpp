/*
 * Lays out four equal tab items over a grey bar and keeps one of them selected. The constructor
 * builds the views from back to front and selects the home item; after that didSelectedItem moves
 * the selection, tells the delegate the index and puts the darker background under the item.
 * _lastSelected is the one record of the selection, and layoutSubviews reads it to place the
 * background again after a resize.
 */
#include "app/GXTabBar.h"

#include "app/AppDelegate.h"
#include "app/GXTabBarDelegate.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {

struct TabLook {
    const char* title;
    const char* normal;
    const char* selected;
};

const TabLook kTabs[] = {
    {"广场", "com_bt_tabhome_menu_home_normal", "com_bt_tabhome_menu_home_select"},
    {"身边事", "com_bt_tabhome_menu_circle_normal", "com_bt_tabhome_menu_circle_select"},
    {"消息", "com_bt_tabhome_menu_chat_normal", "com_bt_tabhome_menu_chat_select"},
    {"我", "com_bt_tabhome_menu_myself_normal", "com_bt_tabhome_menu_myself_select"},
};

}  // namespace

GXTabBar::GXTabBar(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    // Items stand kItemOverhang points taller than the bar, and clipping would cut those 2 points
    // off.
    setClipsToBounds(false);

    _ivBackground = new pf::ImageView(bounds());
    _ivBackground->setBackgroundColor(UIColorHex::hexChangeFloat(kBackgroundColor));
    addSubview(_ivBackground);

    _viewSelected = new pf::View();
    _viewSelected->setBackgroundColor(UIColorHex::hexChangeFloat(kSelectedBackgroundColor));
    addSubview(_viewSelected);

    _items.reserve(5);
    for (const TabLook& look : kTabs) {
        auto* item = new GXTabBarItem();
        const pf::Image normal = UIImageExtend::imageNamedWithNoCache(look.normal);
        const pf::Image selected = UIImageExtend::imageNamedWithNoCache(look.selected);
        item->button()->setImage(normal, pf::Control::Normal);
        item->button()->setImage(selected, pf::Control::Highlighted);
        item->button()->setImage(selected, pf::Control::Selected);
        item->labTitle()->setText(QString::fromUtf8(look.title));
        addSubview(item);
        _items.append(item);
    }
    // Set directly and not through didSelectedItem, so building the bar neither reloads a root nor
    // calls a delegate.
    _lastSelected = itemMain();
    itemMain()->setSelectedLook(true);
    layoutSubviews();
}

void GXTabBar::didSelectedItem(GXTabBarItem* item) {
    // An item that is not in this bar gives -1 and changes nothing.
    const int index = _items.indexOf(item);
    if (index < 0) return;
    if (_lastSelected == item) {
        // The selected tab again: its root reloads.
        if (AppDelegate* app = AppDelegate::app()) app->refreshRootAtIndex(index);
    } else if (_lastSelected) {
        _lastSelected->setSelectedLook(false);
    }
    _lastSelected = item;
    item->setSelectedLook(true);
    // The delegate hears of a repeated tap too, after the reload was asked for.
    if (_delegate) _delegate->didClickItemAtIndex(this, index);
    _viewSelected->setFrame(item->frame());
}

void GXTabBar::layoutSubviews() {
    const QRectF b = bounds();
    _ivBackground->setFrame(b);
    // A bar 320 wide gives quarters of 80, so the item at index 2 starts at 160.
    const double quarter = b.width() / 4;
    for (int i = 0; i < _items.size(); ++i) {
        _items[i]->setFrame(QRectF(i * quarter, 0, quarter, b.height() + kItemOverhang));
    }
    // The selection background stays under the selected item (the home item at first).
    if (_lastSelected) _viewSelected->setFrame(_lastSelected->frame());
}

#include "moc_GXTabBar.cpp"
