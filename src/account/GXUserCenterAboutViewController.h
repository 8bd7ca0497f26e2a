/*
 * Declares a page whose views can be reached from outside through plain accessors, while loadView
 * creates them and configureComponent fills in their texts.
 */
#pragma once

#include "emoji/GXEmojiLabel.h"
#include "kit/GXController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QPointer>

// "关于": the product's logo, its version and a short description.
class GXUserCenterAboutViewController final : public GXController {
    Q_OBJECT
public:
    static const QString kDescription;

    explicit GXUserCenterAboutViewController(QObject* parent = nullptr);

    pf::ImageView* ivLogo() const { return _ivLogo; }
    pf::Button* btnEdition() const { return _btnEdition; }
    pf::ImageView* ivSloganBG() const { return _ivSloganBG; }
    GXEmojiLabel* labSlogan() const { return _labSlogan; }
    pf::Label* labCopyright() const { return _labCopyright; }
    void configureComponent();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // A QPointer turns null when its object is deleted, so the accessors return null before
    // loadView and after a view is gone, not a dangling pointer.
    QPointer<pf::ImageView> _ivLogo;
    QPointer<pf::Button> _btnEdition;
    QPointer<pf::ImageView> _ivSloganBG;
    QPointer<GXEmojiLabel> _labSlogan;
    QPointer<pf::Label> _labCopyright;
};
