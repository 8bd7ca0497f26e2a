#pragma once

#include "platform/Image.h"

#include <QString>

#include <functional>

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf

// The frame the shop's sheets share: the window dimmed behind them, and a panel with its title
// and its close button.
namespace TakeawaySheet {

struct Frame {
    pf::ImageView* panel = nullptr;
    pf::Label* title = nullptr;
    pf::Button* close = nullptr;
};

// A sheet picture, stretched between its caps.
pf::Image picture(const char* name);

// Covers the window with `sheet`, dimmed, and lays in it a panel `panelHeight` high, `lift` above
// the middle, with `title` and a close button; a tap on the dimming or the button calls `close`.
Frame build(pf::View* sheet, double panelHeight, double lift, const QString& title,
            const std::function<void()>& close);

// Fades `sheet` out of the view holding it and lets it go.
void dismiss(pf::View* sheet);

}  // namespace TakeawaySheet
