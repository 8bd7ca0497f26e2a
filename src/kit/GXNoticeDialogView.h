#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class Label;
}  // namespace pf
class GXAlertBackgroundView;

// The base of the shell's notice dialogs: a card (background, title, content text and the
// dialog's buttons) centred over a dimmed cover of the whole window. It shows itself on the key
// window, fading in, and fades out before it goes.
class GXNoticeDialogView : public pf::View {
    Q_OBJECT
public:
    pf::View* container() const { return _container; }
    GXAlertBackgroundView* bgview() const { return _bgview; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labContent() const { return _labContent; }

    // Adds the dialog to the key window, fading in; without a key window the dialog goes.
    void show();
    // Fades out over 0.4 s, then removes and releases the dialog (once).
    void hide();

protected:
    // (0, 0, 320, 480) until it is added to a window, whose bounds it then takes; dimAlpha is the
    // cover's darkness.
    explicit GXNoticeDialogView(double dimAlpha);

    // A dialog button with stretched normal and pressed backgrounds.
    static pf::Button* dialogButton(const QString& title, const char* normal, const char* pressed);
    // Takes the window's bounds (when in one) and centres a card of the given height.
    void placeCard(double cardHeight);
    void didMoveToSuperview() override;

    pf::View* _container;
    GXAlertBackgroundView* _bgview;
    pf::Label* _labTitle;
    pf::Label* _labContent;

private:
    bool _hiding = false;
};
