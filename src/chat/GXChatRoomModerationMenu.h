#pragma once

#include "platform/View.h"

#include <functional>

namespace pf {
class Button;
}

// The chat room's moderation menu: a dark shade over the whole room holding three buttons (mute
// or unmute, blacklist, cancel). The shade has no action of its own; each button hides it first.
class GXChatRoomModerationMenu final : public pf::View {
    Q_OBJECT
public:
    explicit GXChatRoomModerationMenu(const QRectF& frame);

    // Lays the menu out for the shade's height and shows it with the mute button's title.
    void showWithShutupTitle(const QRectF& bounds, const QString& title);

    std::function<void()> onShutup;
    std::function<void()> onBlack;
    std::function<void()> onCancel;

    pf::Button* shutupButton() const { return _shutupButton; }
    pf::Button* blackButton() const { return _blackButton; }
    pf::Button* cancelButton() const { return _cancelButton; }

private:
    pf::Button* menuButton(const QString& normal, const QString& pressed, std::function<void()>* action);
    pf::Button* _shutupButton;
    pf::Button* _blackButton;
    pf::Button* _cancelButton;
    pf::View* _line1;
    pf::View* _line2;
};
