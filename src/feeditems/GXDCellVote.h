#pragma once

#include "feeditems/FeedCellParts.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXImgView.h"

#include <QList>

namespace pf {
class ActivityIndicatorView;
class ImageView;
class Label;
}  // namespace pf
class GXEmojiLabel;
class GXVoteItemView;

// The row of a vote item: "参加了投票", the post, the options the sponsor chose, up to three
// option views and the circle and comment count.
class GXDCellVote : public GXDCell, public GXImgViewDelegate {
    Q_OBJECT
public:
    explicit GXDCellVote(const QString& reuseIdentifier = QStringLiteral("GXDCellVote"),
                         QWidget* parent = nullptr);

    static double heightForDynamicVote(const GXDynamicVote& item);
    void setDynamicVote(const std::shared_ptr<GXDynamicVote>& item);

    pf::Label* labItemVoted() const { return _labItemVoted; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    // Turns while the picture downloads.
    pf::ActivityIndicatorView* activity() const { return _activity; }
    QList<GXVoteItemView*> arrVoteItemView() const { return _options; }
    const FeedCellParts::BottomBar& bottomBar() const { return _bar; }
    // A joined user's avatar reports its user; the more link the item's list of joined users.
    void blimgDidTapped(GXImgView* view) override;
    void clickMore();
    void clearRequest() override;
    void layoutSubviews() override;

private:
    void refresh();

    std::shared_ptr<GXDynamicVote> _item;
    pf::Label* _labDesc;
    pf::Label* _labTitle;
    GXEmojiLabel* _labContent;
    pf::ImageView* _ivPoster;
    pf::ActivityIndicatorView* _activity;
    pf::Label* _labItemVoted;
    FeedCellParts::BottomBar _bar;
    QList<GXVoteItemView*> _options;
    QList<GXVoteItemView*> _pool;
};
