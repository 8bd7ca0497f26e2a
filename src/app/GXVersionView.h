#pragma once

#include "app/GXVersion.h"
#include "kit/GXNoticeDialogView.h"

namespace pf {
class Button;
}  // namespace pf

// The upgrade dialog: a card with the version's name, size and release notes, "现在升级" and,
// for an optional upgrade, "稍后再说", over a dimmed cover of the whole window.
class GXVersionView final : public GXNoticeDialogView {
    Q_OBJECT
public:
    GXVersionView();

    pf::Button* btnNow() const { return _btnNow; }
    pf::Button* btnLater() const { return _btnLater; }

    bool isOptional() const { return _isOptional; }
    void setIsOptional(bool optional);
    const GXVersion& gxversion() const { return _gxversion; }
    void setGxversion(const GXVersion& version);

    // Title, button and content texts from the version and the flag.
    void refresh();
    // "现在升级": forgets any postponed version and opens the download address; an optional
    // dialog closes, a forced one stays.
    void updateNow();
    // "稍后再说": remembers the version as postponed and closes.
    void ignore();

    void layoutSubviews() override;

private:
    pf::Button* _btnNow;
    pf::Button* _btnLater;
    bool _isOptional = false;
    GXVersion _gxversion;
};
