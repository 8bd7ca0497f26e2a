#pragma once

#include "home/MPShortcutNew.h"
#include "home/MPView.h"

#include <memory>

// A home shortcut tile: the shortcut's icon (from the file cache, downloaded once into it), its
// name in one line at the bottom and the "new" badge while its flag is not 0.
class MPButton final : public MPView {
    Q_OBJECT
public:
    explicit MPButton(const QRectF& frame = {});

    const std::shared_ptr<MPShortcutNew>& shortcut() const { return _shortcut; }
    // Holds the shortcut (shared with the page), then refresh().
    void setShortcut(std::shared_ptr<MPShortcutNew> shortcut);
    // Title, badge and icon from the shortcut.
    void refresh();
    void loadImage();
    // The empty icon.
    void showDefaultImage();

    void layoutSubviews() override;

private:
    std::shared_ptr<MPShortcutNew> _shortcut;
};
