/*
 * Builds the shade and its buttons once and reuses them for every showing. The constructor sets
 * images, fixed titles and tap actions but no button frames, so showWithShutupTitle() has to run
 * before the menu is laid out. A tap hides the shade and then calls whichever handler the owner
 * has set at that moment.
 */
#include "chat/GXChatRoomModerationMenu.h"

#include "chat/ChatRoomMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/ImageView.h"

using namespace chatroom;

GXChatRoomModerationMenu::GXChatRoomModerationMenu(const QRectF& frame) : pf::View(frame) {
    setBackgroundColor(QColor(0, 0, 0, int(255 * kMaskAlpha)));
    // Passes the handler's address, not its value: the owner assigns onShutup only after
    // construction, and a copy taken here would stay empty.
    _shutupButton = menuButton(QStringLiteral("com_messagebox_little_bg_up_normal"),
                               QStringLiteral("com_messagebox_little_bg_up_pressed"), &onShutup);
    _shutupButton->setTitleEdgeInsets({2, 0, 0, 0});
    _blackButton = menuButton(QStringLiteral("com_messagebox_little_bg_middle_normal"),
                              QStringLiteral("com_messagebox_little_bg_middle_normal_pressed"), &onBlack);
    _blackButton->setTitle(QStringLiteral("拉入黑名单"));
    _cancelButton = menuButton(QStringLiteral("com_messagebox_little_bg_down_normal"),
                               QStringLiteral("com_messagebox_little_bg_down_pressed"), &onCancel);
    _cancelButton->setTitle(QStringLiteral("取消"));
    _cancelButton->setTitleEdgeInsets({0, 0, 2, 0});
    _line1 = new pf::ImageView(pf::Image::named(QStringLiteral("com_messagebox_little_line")));
    _line2 = new pf::ImageView(pf::Image::named(QStringLiteral("com_messagebox_little_line")));
    addSubview(_line1);
    addSubview(_line2);
}

pf::Button* GXChatRoomModerationMenu::menuButton(const QString& normal, const QString& pressed,
                                                 std::function<void()>* action) {
    auto* button = new pf::Button();
    button->setBackgroundImage(pf::Image::named(normal));
    button->setBackgroundImage(pf::Image::named(pressed), pf::Control::Highlighted);
    button->setTitleColor(UIColorHex::hexChangeFloat(kMenuTitleColor));
    button->setTitleColor(Qt::white, pf::Control::Highlighted);
    button->addAction(pf::Control::TouchUpInside, [this, action](pf::Control*) {
        // Hidden before the handler runs, so a handler that shows the menu again or opens
        // something else isn't undone afterwards.
        setHidden(true);
        // A handler that was never set is skipped; the tap then just closes the menu.
        if (*action) (*action)();
    });
    addSubview(button);
    return button;
}

void GXChatRoomModerationMenu::showWithShutupTitle(const QRectF& bounds, const QString& title) {
    setFrame(bounds);
    // Centres the block of rows and lines vertically; each later y is the sum of the heights above
    // it, so a changed row height must also go into kMenuBlock.
    const double y = (bounds.height() - kMenuBlock) / 2;
    _shutupButton->setFrame(QRectF(kMenuX, y, kMenuW, kMenuFirstH));
    _line1->setFrame(QRectF(kMenuLineX, y + kMenuFirstH, kMenuLineW, kMenuLineH));
    const double black = y + kMenuFirstH + kMenuLineH;
    _blackButton->setFrame(QRectF(kMenuX, black, kMenuW, kMenuRowH));
    _line2->setFrame(QRectF(kMenuLineX, black + kMenuRowH, kMenuLineW, kMenuLineH));
    _cancelButton->setFrame(QRectF(kMenuX, black + kMenuRowH + kMenuLineH, kMenuW, kMenuRowH));
    _shutupButton->setTitle(title);
    setHidden(false);
    // Brings the shade above views added to the room since the last showing.
    raise();
}

#include "moc_GXChatRoomModerationMenu.cpp"
