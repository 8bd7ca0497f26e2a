#pragma once

#include "feed/GXVoteItem.h"
#include "platform/View.h"

#include <QColor>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// One option of a vote: its text, a percentage bar in one of five colours and the rounded
// percentage with the vote count.
class GXVoteItemView final : public pf::View {
    Q_OBJECT
public:
    explicit GXVoteItemView(const QRectF& frame = {}, QWidget* parent = nullptr);

    void setVoteItem(const GXVoteItem& item);
    const GXVoteItem& voteItem() const { return _voteItem; }
    int colorType() const { return _colorType; }
    void setColorType(int type);
    bool canVote() const { return _canVote; }
    void setCanVote(bool can) { _canVote = can; }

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
    GXVoteItem _voteItem;
    int _colorType = 0;
    bool _canVote = false;
};
