#pragma once

#include "app/GXVersion.h"
#include "platform/View.h"

namespace pf {
class Button;
class Label;
}  // namespace pf
class GXAlertBackgroundView;

// The upgrade dialog: a card with the version's name, size and release notes, "现在升级" and,
// for an optional upgrade, "稍后再说", over a dimmed cover of the whole window.
class GXVersionView final : public pf::View {
    Q_OBJECT
public:
    // (0, 0, 320, 480) until it is added to a window, whose bounds it then takes.
    GXVersionView();

    pf::View* container() const { return _container; }
    GXAlertBackgroundView* bgview() const { return _bgview; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labContent() const { return _labContent; }
    pf::Button* btnNow() const { return _btnNow; }
    pf::Button* btnLater() const { return _btnLater; }

    bool isOptional() const { return _isOptional; }
    void setIsOptional(bool optional);
    const GXVersion& gxversion() const { return _gxversion; }
    void setGxversion(const GXVersion& version);

    // Title, button and content texts from the version and the flag.
    void refresh();
    // Adds the dialog to the key window, fading in.
    void show();
    // Fades out over 0.4 s, then removes and releases the dialog.
    void hide();
    // "现在升级": forgets any postponed version and opens the download address; an optional
    // dialog closes, a forced one stays.
    void updateNow();
    // "稍后再说": remembers the version as postponed and closes.
    void ignore();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    pf::View* _container;
    GXAlertBackgroundView* _bgview;
    pf::Label* _labTitle;
    pf::Label* _labContent;
    pf::Button* _btnNow;
    pf::Button* _btnLater;
    bool _isOptional = false;
    bool _hiding = false;
    GXVersion _gxversion;
};
