/*
 * Builds the views of the circle page's header and keeps them until the page places them
 * elsewhere. The constructor makes two separate trees: the navigation group, which it parks hidden
 * under this view, and the basic-info row, which starts without a parent. Either can pass to
 * another owner, the bar or the table, so both are held through QPointer and tested before they
 * are touched again. Texts, the circle's icon and the tap actions are left to the page.
 */
#include "circles/GXCircleDetailsView.h"

#include "circles/CircleMetrics.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

using namespace CircleMetrics;

GXCircleDetailsView::GXCircleDetailsView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _viewNavigationRight = new pf::View(QRectF(0, 0, kNavGroupWidth, kNavButtonSize));
    _btnPost = new pf::Button(QRectF(0, 0, kNavButtonSize, kNavButtonSize));
    _btnMore = new pf::Button(QRectF(kNavButtonSize, 0, kNavButtonSize, kNavButtonSize));
    // Added after the two buttons, so it draws over them, flush with the group's right edge; it
    // takes no taps of its own.
    _btnNumApply = new pf::Button(QRectF(kNavGroupWidth - kBadgeSize, 0, kBadgeSize, kBadgeSize));
    _btnNumApply->setUserInteractionEnabled(false);
    _btnNumApply->setHidden(true);
    _viewNavigationRight->addSubview(_btnPost);
    _viewNavigationRight->addSubview(_btnMore);
    _viewNavigationRight->addSubview(_btnNumApply);
    holdNavigationRight();

    _cellBasicInfo =
        new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("basicInfoCell"));
    // A frame without width, which is what the default argument gives, falls back to 320 points.
    _cellBasicInfo->setFrame(QRectF(0, 0, frame.width() > 0 ? frame.width() : 320, kHeaderRowHeight));
    pf::View* content = _cellBasicInfo->contentView();
    auto* bg = new pf::ImageView(QRectF(0, 0, 320, kHeaderBgHeight));
    bg->setImage(pf::Image::named(QStringLiteral("circle_details_bg_normal")));
    bg->setHighlightedImage(pf::Image::named(QStringLiteral("circle_details_bg_selected")));
    content->addSubview(bg);
    content->setClipsToBounds(true);
    _imgvIcon = new pf::ImageView(QRectF(kIconX, kIconY, kIconSize, kIconSize));
    _imgvIcon->setCornerRadius(kIconRadius);
    _imgvIcon->setClipsToBounds(true);
    _lblTitle = new pf::Label(QRectF(kDescX, kDescY, kDescW, kDescH));
    _lblTitle->setNumberOfLines(2);
    _imgvOwner = new pf::ImageView(QRectF(kDescX, kOwnerIconY, kOwnerIconSize, kOwnerIconSize));
    _imgvOwner->setImage(pf::Image::named(QStringLiteral("circle_ic_administrator_1")));
    _lblOwnerName = new pf::Label(QRectF(kOwnerNameX, kOwnerNameY, kOwnerNameW, kOwnerNameH));
    _labMember = new pf::Label(QRectF(kMemberX, kOwnerNameY, kMemberW, kOwnerNameH));
    _labMember->setTextAlignment(pf::TextAlignment::Right);
    _btnChatRoom = new pf::Button(QRectF(kChatX, kChatY, kChatW, kChatH));
    _btnChatRoom->setClipsToBounds(true);
    // Centred on the chat button's top right corner: a badge of size 20 would start 10 left of the
    // button's right edge and 10 above its top.
    _btnNewMessage = new pf::Button(QRectF(kChatX + kChatW - kChatBadgeSize / 2, kChatY - kChatBadgeSize / 2,
                                           kChatBadgeSize, kChatBadgeSize));
    _btnNewMessage->setUserInteractionEnabled(false);
    _btnNewMessage->setHidden(true);
    for (pf::View* v : {static_cast<pf::View*>(_imgvIcon), static_cast<pf::View*>(_lblTitle),
                        static_cast<pf::View*>(_imgvOwner), static_cast<pf::View*>(_lblOwnerName),
                        static_cast<pf::View*>(_labMember), static_cast<pf::View*>(_btnChatRoom),
                        static_cast<pf::View*>(_btnNewMessage)})
        content->addSubview(v);
}

// If the table went first and took the row along, the QPointer is null and the row is not deleted
// twice.
GXCircleDetailsView::~GXCircleDetailsView() {
    // A row the table holds goes with the table.
    if (_cellBasicInfo && !_cellBasicInfo->parent()) delete _cellBasicInfo.data();
}

void GXCircleDetailsView::holdNavigationRight() {
    if (!_viewNavigationRight) return;
    // Hidden before it is added, so the group does not show up inside the header.
    _viewNavigationRight->setHidden(true);
    if (_viewNavigationRight->superview() != this) addSubview(_viewNavigationRight);
}

#include "moc_GXCircleDetailsView.cpp"
