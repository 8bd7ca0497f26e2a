#pragma once

#include "platform/View.h"

#include <functional>

class GXShortCutView;
class ShortCutButton;
namespace pf {
class ImageView;
}

// Who the post/vote shortcut menu tells which way the user went.
class ShortCutdelegate {
public:
    virtual ~ShortCutdelegate() = default;
    virtual void shortCutViewDidClickPost(GXShortCutView* view) {}
    virtual void shortCutViewDidClickVote(GXShortCutView* view) {}
};

// The post/vote shortcut menu of the home and circle tabs: one shared instance whose delegate is
// the application's (set once at launch). Over a blurred picture of the window below its top
// 64 pt it offers "发帖" and "发投票"; the top 64 pt stay transparent and let touches through to
// the navigation bar. Whoever opens it sets the block that runs each time a hiding ends.
class GXShortCutView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kHideDuration = 0.3;
    static constexpr double kBarHeight = 64;

    // The one menu, made on first use with the default delegate.
    static GXShortCutView& sharedShortCut();
    // The menu when it was made already, else nullptr (nothing is made).
    static GXShortCutView* existingShortCut();
    static void setDefaultDelegate(ShortCutdelegate* delegate);

    // Not owned.
    ShortCutdelegate* delegate() const { return _delegate; }
    void setDelegate(ShortCutdelegate* delegate) { _delegate = delegate; }
    // Runs each time a hiding ends (it stays set).
    const std::function<void()>& block() const { return _block; }
    void setBlock(std::function<void()> block) { _block = std::move(block); }

    // Opens the menu over the application's first window.
    void show();
    // Opens the menu over the whole of view.
    void showInView(pf::View* view);
    bool isShowing() const { return superview() != nullptr && !_hiding; }
    // Fades out and leaves the screen when it is on screen; otherwise nothing.
    void hide();

    // The buttons.
    void clickPost();
    void clickVote();

    pf::ImageView* ivBackground() const { return _ivBackground; }
    ShortCutButton* btnPost() const { return _btnPost; }
    ShortCutButton* btnVote() const { return _btnVote; }

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    GXShortCutView();
    void didStop();

    pf::ImageView* _ivBackground;
    pf::View* _viewMask;
    ShortCutButton* _btnPost;
    ShortCutButton* _btnVote;
    ShortCutdelegate* _delegate = nullptr;
    std::function<void()> _block;
    bool _hiding = false;
};
