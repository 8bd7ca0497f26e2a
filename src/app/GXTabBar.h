#pragma once

#include "kit/GXTabBarItem.h"
#include "platform/View.h"

#include <QList>
#include <QPointer>

class GXTabBarDelegate;

namespace pf {
class ImageView;
}

// The application's own tab bar: four items ("广场", "身边事", "消息", "我") over a grey background,
// with a darker background under the selected one. Tapping the selected item again asks its tab
// root to refresh.
class GXTabBar final : public pf::View, public GXTabBarItemHost {
    Q_OBJECT
public:
    // Items are this much higher than the bar.
    static constexpr double kItemOverhang = 2;
    static constexpr char kBackgroundColor[] = "e3e3e3";
    static constexpr char kSelectedBackgroundColor[] = "b9b9b9";

    // The tab of each item, in bar order.
    enum Index { Main = 0, Circle = 1, Chat = 2, Me = 3 };

    explicit GXTabBar(const QRectF& frame = QRectF(0, 0, 320, 52), QWidget* parent = nullptr);

    pf::ImageView* ivBackground() const { return _ivBackground; }
    pf::View* viewSelected() const { return _viewSelected; }
    GXTabBarItem* itemMain() const { return _items.value(Main); }
    GXTabBarItem* itemCircle() const { return _items.value(Circle); }
    GXTabBarItem* itemChat() const { return _items.value(Chat); }
    GXTabBarItem* itemMe() const { return _items.value(Me); }
    QList<GXTabBarItem*> arrItems() const { return _items; }
    GXTabBarItem* lastSelected() const { return _lastSelected; }

    // Not owned.
    GXTabBarDelegate* delegate() const { return _delegate; }
    void setDelegate(GXTabBarDelegate* delegate) { _delegate = delegate; }

    // An item was tapped (or selected in code).
    void didSelectedItem(GXTabBarItem* item) override;

    void layoutSubviews() override;

private:
    pf::ImageView* _ivBackground;
    pf::View* _viewSelected;
    QList<GXTabBarItem*> _items;
    QPointer<GXTabBarItem> _lastSelected;
    GXTabBarDelegate* _delegate = nullptr;
};
