#pragma once

#include "feeditems/DCDelegate.h"
#include "feeditems/GXDynamic.h"
#include "kit/GXCell.h"

#include <QUrl>

namespace pf {
class ImageView;
class Label;
class View;
}  // namespace pf
class GXHotButton;

// The base of every feed cell: the sponsor's header (avatar with badge, name, department and
// time, mirrored for the current user's own items) in a white card, and the delegate that taps
// are reported to. Subclasses place their content from y 60 and x 15, W − 30 wide.
class GXDCell : public GXCell {
    Q_OBJECT
public:
    explicit GXDCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~GXDCell() override;

    static double screenScale() { return 2.0; }

    bool isMine() const { return _isMine; }
    void setIsMine(bool mine);
    pf::View* viewbg() const { return _viewbg; }
    pf::ImageView* ivFrame() const { return _ivFrame; }
    pf::ImageView* ivUserHead() const { return _ivUserHead; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    pf::Label* labUserName() const { return _labUserName; }
    pf::Label* labTime() const { return _labTime; }
    pf::Label* labSchool() const { return _labSchool; }
    pf::ImageView* ivSplitTop() const { return _ivSplitTop; }
    GXHotButton* hotButton() const { return _hotButton; }
    pf::View* vcnt() const { return _vcnt; }
    DCDelegate* delegate() const { return _delegate; }
    void setDelegate(DCDelegate* delegate) { _delegate = delegate; }

    void downloadAuthIcon(const QString& address);
    void loadUserHead(const QUrl& url, int gender);
    // Cancels the cell's downloads: what they bring is no longer shown.
    virtual void clearRequest();
    // The header of an item: badge, mirroring, avatar, department, name ("我" for own items
    // unless the cell never mirrors) and time.
    void fillHeader(const GXDynamic& item, bool mirror = true);
    // Any item of the cell's kind; the list hands each cell its row's item. Feed cells take it
    // through the typed setter of their kind (GXDynamicKinds::fill); an item of another kind, or
    // none, leaves the cell as it is.
    virtual void setDynamic(const GXDynamicPtr& item);
    // Sends didClickUser with the sponsor (the avatar tap).
    void tapped();
    // A picture of the item shown came from the network: the owner redraws (and resizes) rows.
    void pictureArrived(const GXDynamic& item);

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;
    // The sponsor of the item shown (for the avatar tap).
    GXUser _sponsor;

private:
    bool _isMine = false;
    pf::View* _viewbg;
    pf::ImageView* _ivFrame;
    pf::ImageView* _ivUserHead;
    pf::ImageView* _ivCertification;
    pf::Label* _labUserName;
    pf::Label* _labSchool;
    pf::Label* _labTime;
    pf::ImageView* _ivSplitTop;
    GXHotButton* _hotButton;
    pf::View* _vcnt;
    DCDelegate* _delegate = nullptr;
};
