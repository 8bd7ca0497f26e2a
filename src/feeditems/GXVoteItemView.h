#pragma once

#include "feeditems/GXVoteItem.h"
#include "platform/View.h"

#include <QColor>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

class GXVoteItemView;

// Told when the user checks or unchecks an open option (both optional).
class VoteDelegate {
public:
    virtual ~VoteDelegate() = default;
    virtual void didCheckVoteItem(const GXVoteItem& item) { Q_UNUSED(item); }
    virtual void didUnCheckVoteItem(const GXVoteItem& item) { Q_UNUSED(item); }
};

// One option of a vote: its text, a percentage bar in one of five colours and the rounded
// percentage with the vote count; while voting is open, a check box (multiple choice) or a radio
// button (single choice) over the whole option, so a touch anywhere on it toggles the option.
class GXVoteItemView final : public pf::View {
    Q_OBJECT
public:
    explicit GXVoteItemView(const QRectF& frame = {}, QWidget* parent = nullptr);

    void setVoteItem(const GXVoteItem& item);
    const GXVoteItem& voteItem() const { return _voteItem; }
    int colorType() const { return _colorType; }
    void setColorType(int type);
    bool canVote() const { return _canVote; }
    // Shows the button with YES, hides it with NO.
    void setCanVote(bool can);
    // 2: multiple choice (check boxes); any other value: single choice (radio buttons).
    int voteType() const { return _voteType; }
    void setVoteType(int type);
    VoteDelegate* delegate() const { return _delegate; }
    void setDelegate(VoteDelegate* delegate) { _delegate = delegate; }
    // The check button; its selected state is the option's checked state.
    pf::Button* btnVote() const { return _btnVote; }
    // The button's action: toggles it and tells the delegate.
    void click();

    // The bar colour of a colour index: (index − 1) mod 5 over five colours, 0 counting as 1.
    static QColor colorForType(int type);
    // "%.0f%%(%d)" of the percentage and the count.
    static QString statisticText(const GXVoteItem& item);
    static double heightForItem(const GXVoteItem& item, double width, bool editing = false);

    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labStatistic() const { return _labStatistic; }
    pf::View* ivPercent() const { return _ivPercent; }
    void layoutSubviews() override;

private:
    pf::Label* _labDesc;
    pf::View* _ivbg;
    pf::View* _ivPercent;
    pf::Label* _labStatistic;
    pf::Button* _btnVote;
    GXVoteItem _voteItem;
    int _colorType = 0;
    bool _canVote = false;
    int _voteType = 2;
    VoteDelegate* _delegate = nullptr;
};
