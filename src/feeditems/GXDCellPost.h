#pragma once

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXImgView.h"
#include "platform/Image.h"

#include <QList>

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace pf
class GXEmojiLabel;
class GXVoteItemView;
class AttachButton;

// The row of a post item: a post as its author wrote it, or the sponsor's comment above a card
// of the post; with its picture, attachments, up to three vote options and its circle.
class GXDCellPost : public GXDCell, public GXImgViewDelegate {
    Q_OBJECT
public:
    explicit GXDCellPost(const QString& reuseIdentifier = QStringLiteral("GXDCellPost"),
                         QWidget* parent = nullptr);

    static double heightForDynamicPost(const GXDynamicPost& item);
    void setDynamicPost(const std::shared_ptr<GXDynamicPost>& item);
    const std::shared_ptr<GXDynamicPost>& dynamicPost() const { return _item; }

    GXEmojiLabel* labDesc() const { return _labDesc; }
    GXEmojiLabel* labTitle() const { return _labTitle; }
    GXEmojiLabel* labContent() const { return _labContent; }
    pf::Label* labUser() const { return _labUser; }
    pf::View* ivbgContent() const { return _ivbgContent; }
    pf::ImageView* ivTop() const { return _ivTop; }
    pf::Button* btnEssence() const { return _btnEssence; }
    pf::ImageView* ivTriangle() const { return _ivTriangle; }
    pf::Label* labPosterNum() const { return _labPosterNum; }
    pf::Label* labShield() const { return _labShield; }
    pf::Label* labItemVoted() const { return _labItemVoted; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    // Turns while the picture downloads.
    pf::ActivityIndicatorView* activity() const { return _activity; }
    QList<GXVoteItemView*> optionViews() const { return _options; }
    // The attachment rows shown (voice, video, file, in that order).
    QList<AttachButton*> attachButtons() const { return _attachButtons.mid(0, _attachCount); }
    const FeedCellParts::BottomBar& bottomBar() const { return _bar; }
    // A joined user's avatar reports its user; the more link the item's list of joined users.
    void blimgDidTapped(GXImgView* view) override;
    void clickMore();
    void clearRequest() override;
    void layoutSubviews() override;

    // The mentions of a text as its label draws them (each hands back its position).
    static QList<GXEmojiLabel::Mention> mentionsOf(const QList<GXUser>& users);
    // What the picture view shows of a post's picture: up to 96 x 72 as it is, a larger one cut
    // to 192 x 144 around its centre.
    static pf::Image posterImage(const pf::Image& image);

private:
    void refresh();

    std::shared_ptr<GXDynamicPost> _item;
    GXEmojiLabel* _labDesc;
    pf::Label* _labUser;
    GXEmojiLabel* _labTitle;
    GXEmojiLabel* _labContent;
    pf::ImageView* _ivPoster;
    pf::ActivityIndicatorView* _activity;
    pf::Label* _labShield;
    pf::Label* _labItemVoted;
    pf::View* _ivbgContent;
    pf::ImageView* _ivTop;
    pf::Button* _btnEssence;
    pf::ImageView* _ivTriangle;
    pf::Label* _labPosterNum;
    FeedCellParts::BottomBar _bar;
    QList<GXVoteItemView*> _options;
    QList<AttachButton*> _attachButtons;
    int _attachCount = 0;
};
