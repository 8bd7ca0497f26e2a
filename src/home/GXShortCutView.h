#pragma once

#include "platform/View.h"

class GXShortCutView;

// Who the post/vote shortcut popup tells which way the user went.
class ShortCutdelegate {
public:
    virtual ~ShortCutdelegate() = default;
    virtual void shortCutViewDidClickPost(GXShortCutView* view) {}
    virtual void shortCutViewDidClickVote(GXShortCutView* view) {}
};

// The post/vote shortcut popup of the home and circle tabs: one shared instance whose delegate is
// the application's (set once at launch). Its two buttons hide it and tell the delegate.
class GXShortCutView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kHideDuration = 0.3;

    // The one popup, made on first use with the default delegate.
    static GXShortCutView& sharedShortCut();
    // The popup when it was made already, else nullptr (nothing is made).
    static GXShortCutView* existingShortCut();
    static void setDefaultDelegate(ShortCutdelegate* delegate);

    // Not owned.
    ShortCutdelegate* delegate() const { return _delegate; }
    void setDelegate(ShortCutdelegate* delegate) { _delegate = delegate; }

    // Shows the popup over the whole of view.
    void showInView(pf::View* view);
    bool isShowing() const { return superview() != nullptr && !_hiding; }
    // Fades out and leaves the screen when it is on screen; otherwise nothing.
    void hide();

    // The buttons.
    void clickPost();
    void clickVote();

private:
    GXShortCutView();

    ShortCutdelegate* _delegate = nullptr;
    bool _hiding = false;
};
