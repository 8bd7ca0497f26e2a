#pragma once

#include "platform/View.h"

class RSSButton;
namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

class RSSButtonDelegate {
public:
    virtual ~RSSButtonDelegate() = default;
    // Sent after the button flipped its own state; read the new state from selected().
    virtual void rssButtonClicked(RSSButton* button) {}
};

// A subscribe toggle: the source's title on the left, a subscribe or cancel icon on the right.
// A tap flips it first and then tells the delegate, which may flip it back when the change fails.
class RSSButton : public pf::View {
    Q_OBJECT
public:
    explicit RSSButton(const QRectF& frame = {});

    bool selected() const { return _selected; }
    void setSelected(bool selected);
    RSSButtonDelegate* delegate() const { return _delegate; }
    void setDelegate(RSSButtonDelegate* delegate) { _delegate = delegate; }

    pf::Label* labTitle() const { return _labTitle; }
    pf::ImageView* ivIndicator() const { return _ivIndicator; }
    pf::Button* button() const { return _button; }
    pf::View* viewLine() const { return _viewLine; }

    void buttonClicked();
    void layoutSubviews() override;

private:
    void refreshWithState(bool selected);

    pf::Button* _button;
    pf::View* _viewLine;
    pf::ImageView* _ivIndicator;
    pf::Label* _labTitle;
    bool _selected = false;
    RSSButtonDelegate* _delegate = nullptr;
};
