#pragma once

#include "platform/TableViewCell.h"
#include "platform/View.h"

#include <QPointer>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The parts of the circle page's header, built once and read by the page: the navigation group
// (more and post buttons with the pending-applications badge) and the basic-info row (icon,
// description, owner, member count, the chat-room button with its new-message badge).
class GXCircleDetailsView : public pf::View {
    Q_OBJECT
public:
    explicit GXCircleDetailsView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXCircleDetailsView() override;

    pf::View* viewNavigationRight() const { return _viewNavigationRight; }
    // Takes the navigation group back, hidden, while the bar's right slot is empty: the bar lets go
    // of what leaves its slot, and the group is needed again when the page reloads.
    void holdNavigationRight();
    pf::Button* btnMore() const { return _btnMore; }
    pf::Button* btnPost() const { return _btnPost; }
    pf::Button* btnNumApply() const { return _btnNumApply; }
    pf::ImageView* imgvIcon() const { return _imgvIcon; }
    pf::Label* lblTitle() const { return _lblTitle; }
    pf::ImageView* imgvOwner() const { return _imgvOwner; }
    pf::Label* lblOwnerName() const { return _lblOwnerName; }
    pf::TableViewCell* cellBasicInfo() const { return _cellBasicInfo; }
    pf::Label* labMember() const { return _labMember; }
    pf::Button* btnChatRoom() const { return _btnChatRoom; }
    pf::Button* btnNewMessage() const { return _btnNewMessage; }

private:
    QPointer<pf::View> _viewNavigationRight;
    pf::Button* _btnMore = nullptr;
    pf::Button* _btnPost = nullptr;
    pf::Button* _btnNumApply = nullptr;
    pf::ImageView* _imgvIcon = nullptr;
    pf::Label* _lblTitle = nullptr;
    pf::ImageView* _imgvOwner = nullptr;
    pf::Label* _lblOwnerName = nullptr;
    // Outside the hierarchy until the page's table shows it; if it never did, it goes with this view.
    QPointer<pf::TableViewCell> _cellBasicInfo;
    pf::Label* _labMember = nullptr;
    pf::Button* _btnChatRoom = nullptr;
    pf::Button* _btnNewMessage = nullptr;
};
