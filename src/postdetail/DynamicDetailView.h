#pragma once

#include "emoji/GXEmojiDelegate.h"
#include "feeditems/GXImgView.h"
#include "feeditems/GXVoteItemView.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/View.h"
#include "postdetail/DynamicDetailActions.h"
#include "postdetail/GXDynamicDetail.h"
#include "postmodels/CommentView.h"
#include "services/PendingCall.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class AttachButton;
class CmtHeader;
class DCDelegate;
class DynamicDetailViewDelegate;
class GXAudioButton;
class GXEmojiLabel;

namespace pf {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace pf

// The scrolling body of a post: creator header, title, text, pictures, voice, video and
// attachment, the vote, place and source, the circle row with its join button, participants, and
// the comments under their header. Taps that lead elsewhere go to the hosting screen; the body
// itself reloads after a comment or vote, votes, joins public circles, pages the comments when
// pulled beyond the bottom and deletes the user's comments.
class DynamicDetailView final : public pf::View,
                                public pf::ScrollViewDelegate,
                                public CommentViewDelegate,
                                public GXImgViewDelegate,
                                public GXEmojiDelegate,
                                public VoteDelegate {
    Q_OBJECT
public:
    static constexpr double kMargin = 10;
    static constexpr double kAvatarSize = 40;
    static constexpr double kPictureMaxHeight = 3500;
    static constexpr double kDefaultPictureWidth = 90;
    static constexpr double kDefaultPictureHeight = 70;
    static constexpr double kRowButtonWidth = 90;
    static constexpr double kRowHeight = 30;
    static constexpr double kVoteBoxWidth = 300;
    static constexpr int kMaxParticipants = 4;
    static constexpr double kParticipantSize = 35;
    static constexpr double kCircleRowHeight = 40;
    static constexpr double kCommentHeaderHeight = 26;
    static constexpr double kPictureFadeSeconds = 0.4;

    explicit DynamicDetailView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~DynamicDetailView() override;

    const std::shared_ptr<GXDynamicDetail>& dynamicDetail() const { return _detail; }
    // Rebuilds everything; a null detail hides the body.
    void setDynamicDetail(std::shared_ptr<GXDynamicDetail> detail);
    // Not owned; both cleared when the body leaves its superview.
    DCDelegate* dynDetailCtrl() const { return _host; }
    void setDynDetailCtrl(DCDelegate* host) { _host = host; }
    DynamicDetailViewDelegate* detailDelegate() const { return _detailDelegate; }
    void setDetailDelegate(DynamicDetailViewDelegate* delegate) { _detailDelegate = delegate; }
    bool isMine() const { return _isMine; }
    void setIsMine(bool mine);
    bool isViewingLZ() const { return _isViewingLZ; }
    void setIsViewingLZ(bool viewing) { _isViewingLZ = viewing; }
    bool isDescending() const { return _isDescending; }
    void setIsDescending(bool descending) { _isDescending = descending; }

    // Rebuilds the pictures, options, avatars and rows from the detail; sets texts and visibility.
    void initRefresh();
    void refresh();
    // The circle row by the relation; also after an approved application.
    void configCircleRelated();
    void resetCircleRelation();
    // Cancels the picture downloads and every row's requests.
    void clearRequest();
    static QSizeF sizeForImage(const QSizeF& image, const QSizeF& constraint);

    // Requests of the body.
    void downloadDetail(bool afterVote);
    void vote();
    void joinButtonPressed();
    void reloadMore();
    bool isLoadingMore() const { return _loadingMore; }
    bool hasNoMoreComments() const { return _noMore; }
    // Option checks by the user, in the vote's rule.
    void checkVoteItem(int index, bool checked);
    // The option views' taps (the option's own button already toggled).
    void didCheckVoteItem(const GXVoteItem& item) override;
    void didUnCheckVoteItem(const GXVoteItem& item) override;
    bool isVoteItemChecked(int index) const;

    pf::ScrollView* scrollView() const { return _scroll; }
    pf::ImageView* avatarView() const { return _ivAvatar; }
    pf::ImageView* certificationView() const { return _ivAuth; }
    pf::Label* nameLabel() const { return _labName; }
    pf::Label* departmentLabel() const { return _labDepartment; }
    pf::Label* gradeLabel() const { return _labGrade; }
    pf::Label* timeLabel() const { return _labTime; }
    pf::ImageView* topSplitLine() const { return _ivTopSplit; }
    pf::ImageView* sourceBadge() const { return _ivSource; }
    GXEmojiLabel* titleLabel() const { return _labTitle; }
    GXEmojiLabel* textLabel() const { return _labText; }
    GXAudioButton* voiceButton() const { return _btnVoice; }
    AttachButton* videoButton() const { return _btnVideo; }
    AttachButton* attachButton() const { return _btnAttach; }
    pf::ImageView* voteBox() const { return _ivVoteBox; }
    pf::Button* voteButton() const { return _btnVote; }
    pf::Label* votedLabel() const { return _labVoted; }
    const QList<GXVoteItemView*>& voteViews() const { return _voteViews; }
    // The option views' check buttons while the user may vote (empty after voting).
    const QList<pf::Button*>& voteChecks() const { return _voteChecks; }
    pf::Button* placeButton() const { return _btnPlace; }
    pf::Label* placeLabel() const { return _labPlace; }
    pf::ImageView* circleBackground() const { return _ivCircleBG; }
    pf::Button* circleButton() const { return _btnCircle; }
    AttachButton* circleName() const { return _btnCircleName; }
    pf::Button* joinButton() const { return _btnJoin; }
    pf::View* participantsStrip() const { return _vParticipants; }
    pf::Label* participantsTitle() const { return _labParticipants; }
    pf::View* emptyParticipants() const { return _vEmpty; }
    pf::Label* emptyParticipantsLabel() const { return _labEmpty; }
    pf::Button* moreParticipantsButton() const { return _btnMoreJoin; }
    const QList<GXImgView*>& participantViews() const { return _avatars; }
    CmtHeader* commentHeader() const { return _cmtHeader; }
    pf::Label* commentHeaderLabel() const { return _labCmtHeader; }
    const QList<pf::ImageView*>& pictureViews() const { return _pictures; }
    const QList<pf::ImageView*>& gifBadges() const { return _gifBadges; }
    const QList<CommentView*>& arrCmtView() const { return _rows; }
    int runningDownloads() const;

    void layoutSubviews() override;

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    // Comment rows.
    void didClickUser(const GXUser& user) override;
    void didClickLink(const QString& link) override;
    void didClickComment(const std::shared_ptr<GXComment>& comment) override;
    void didSelectDeleteComment(CommentView* row) override;
    void didClickCommentImage(const QVariantList& images, int index) override;
    bool didCommentViewGetImage(CommentView* row) override;
    // Participant avatars and the text's mentions and links.
    void blimgDidTapped(GXImgView* view) override;
    void emojiLabelDidClickButton(GXEmojiLabel* label, GXEmojiButton* button) override;
    void emojiLabelDidClickLink(GXEmojiLabel* label, const QString& link) override;

protected:
    void didMoveToSuperview() override;

private:
    int voteIndexOf(const GXVoteItem& item) const;
    void fillHeader();
    void fillPictures();
    void downloadPicture(int index);
    void pictureTapped(pf::ImageView* view);
    void doneLoadingMore();
    void appendRow(const std::shared_ptr<GXComment>& comment);
    void relayoutAnimated();
    double rowHeight(CommentView* row);
    void buildVisibleRows();
    double layoutHeader(double width);
    QSizeF pictureSizeAt(int index, double contentWidth) const;
    int relation() const;

    std::shared_ptr<GXDynamicDetail> _detail;
    DCDelegate* _host = nullptr;
    DynamicDetailViewDelegate* _detailDelegate = nullptr;
    bool _isMine = false;
    bool _isViewingLZ = false;
    bool _isDescending = true;
    bool _loadingMore = false;
    bool _autoLoadMore = true;
    bool _noMore = true;
    std::optional<DetailVoteChecks> _checks;
    QList<PendingCall> _downloads;

    pf::ScrollView* _scroll = nullptr;
    pf::ImageView* _ivAvatar = nullptr;
    pf::ImageView* _ivAuth = nullptr;
    pf::Label* _labName = nullptr;
    pf::Label* _labDepartment = nullptr;
    pf::Label* _labGrade = nullptr;
    pf::Label* _labTime = nullptr;
    pf::ImageView* _ivTopSplit = nullptr;
    pf::ImageView* _ivSource = nullptr;
    GXEmojiLabel* _labTitle = nullptr;
    GXEmojiLabel* _labText = nullptr;
    GXAudioButton* _btnVoice = nullptr;
    AttachButton* _btnVideo = nullptr;
    AttachButton* _btnAttach = nullptr;
    pf::ImageView* _ivVoteBox = nullptr;
    pf::ImageView* _ivVoteSplit = nullptr;
    pf::Button* _btnVote = nullptr;
    pf::Label* _labVoted = nullptr;
    pf::Button* _btnPlace = nullptr;
    pf::ImageView* _ivPlace = nullptr;
    pf::Label* _labPlace = nullptr;
    pf::ImageView* _ivCircleBG = nullptr;
    pf::Button* _btnCircle = nullptr;
    AttachButton* _btnCircleName = nullptr;
    pf::Button* _btnJoin = nullptr;
    pf::View* _vParticipants = nullptr;
    pf::Label* _labParticipants = nullptr;
    pf::View* _vEmpty = nullptr;
    pf::Label* _labEmpty = nullptr;
    pf::Button* _btnMoreJoin = nullptr;
    CmtHeader* _cmtHeader = nullptr;
    pf::Label* _labCmtHeader = nullptr;

    QList<pf::ImageView*> _pictures;
    QList<pf::ImageView*> _gifBadges;
    QList<pf::ActivityIndicatorView*> _pictureSpinners;
    QList<GXVoteItemView*> _voteViews;
    QList<pf::Button*> _voteChecks;
    QList<GXImgView*> _avatars;
    QList<CommentView*> _rows;
    // Row heights by comment, measured once per rebuild (a row's picture arriving measures again).
    QHash<const GXComment*, double> _rowHeights;
};
