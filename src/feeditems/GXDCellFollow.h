/*
 * Declares a row whose views live as long as the row and are refilled for each item through
 * setDynamicFollow. The view accessors hand out the row's own views, and clickuser is the common
 * way out for taps on a person.
 */
#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicFollow.h"

#include <QList>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The row of a follow item: "关注了新朋友", a card of the followed user and up to three common
// friends with a button to the whole list.
class GXDCellFollow : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellFollow(const QString& reuseIdentifier = QStringLiteral("GXDCellFollow"),
                           QWidget* parent = nullptr);

    static double heightForDynamicFollow(const GXDynamicFollow& item);
    void setDynamicFollow(const std::shared_ptr<GXDynamicFollow>& item);
    pf::Label* labFriendName() const { return _labFriendName; }
    pf::Label* labFriendFrom() const { return _labFriendFrom; }
    pf::ImageView* ivFriendHead() const { return _ivFriendHead; }
    QList<pf::Button*> friendButtons() const { return _btnFriends; }
    pf::Button* btnMore() const { return _btnMore; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::ImageView* ivSubFrame() const { return _ivSubFrame; }
    pf::ImageView* ivSplit2() const { return _ivSplit2; }
    QList<pf::Label*> labShares() const { return _labShares; }
    void clickuser(const GXUser& user);
    void clearRequest() override;
    void layoutSubviews() override;

private:
    // Null until the first item is set; the tap handlers and layoutSubviews check for that.
    std::shared_ptr<GXDynamicFollow> _item;
    pf::Label* _labDesc;
    pf::ImageView* _ivSubFrame;
    pf::ImageView* _ivFriendHead;
    pf::Label* _labFriendName;
    pf::Label* _labFriendFrom;
    pf::ImageView* _ivSplit2;
    QList<pf::Label*> _labShares;
    // Three buttons at all times, where button i stands for arrSameFriends[i] and those without a
    // friend are hidden.
    QList<pf::Button*> _btnFriends;
    pf::Button* _btnMore;
};
