#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class Control;
class Label;
}  // namespace pf

// One item of the application's tab bar: icon button, title and a red-dot badge.
//
// Only whether the badge text is empty matters: a tab root sets " " to show the dot and an empty
// text to hide it.
class GXTabBarItem : public pf::View {
    Q_OBJECT
public:
    static constexpr double kWidth = 64;
    static constexpr double kHeight = 52;
    static constexpr double kTitleFontSize = 11;
    static constexpr double kTitleBottomMargin = 5;
    static constexpr double kBadgeSize = 10;
    static constexpr double kBadgeRightInset = 25;
    static constexpr double kBadgeTop = 5;
    // Title colours: grey, white while selected.
    static constexpr char kTitleColor[] = "929292";
    static constexpr char kSelectedTitleColor[] = "ffffff";

    explicit GXTabBarItem(const QRectF& frame = QRectF(0, 0, kWidth, kHeight), QWidget* parent = nullptr);

    pf::Button* button() const { return _button; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Button* btnBadge() const { return _btnBadge; }

    QString badgeString() const { return _badgeString; }
    // Shows the dot for a non-empty text, hides it otherwise, and lays out again.
    void setBadgeString(const QString& badge);

    // Selected look: button selected, title white; off again with setSelectedLook(false).
    void setSelectedLook(bool selected);
    // The tap: selected look, then the bar's didSelectedItem (the superview, when it is a bar).
    // The shell also calls it to select a tab in code.
    void didButtonClicked(pf::Control* sender = nullptr);

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::Label* _labTitle;
    pf::Button* _btnBadge;
    QString _badgeString;
};

// What an item tells the bar it sits on.
class GXTabBarItemHost {
public:
    virtual ~GXTabBarItemHost() = default;
    virtual void didSelectedItem(GXTabBarItem* item) = 0;
};
