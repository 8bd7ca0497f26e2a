#pragma once

class GXTabBar;
class GXTabBarItem;

// What the application's tab bar reports. The bar calls only didClickItemAtIndex.
class GXTabBarDelegate {
public:
    virtual ~GXTabBarDelegate() = default;
    virtual void didClickItem(GXTabBar* bar, GXTabBarItem* item) {}
    virtual void didClickItemAtIndex(GXTabBar* bar, int index) {}
};
