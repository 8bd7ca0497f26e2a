#pragma once

#include "activities/GXDirectVoteModel.h"
#include "platform/TableViewCell.h"

#include <QPointer>

class GXDirectVoteCell;
namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// What a programme item's row (and the shake screen's item row) tells its screen.
class GXDirectVoteCellDelegate {
public:
    virtual ~GXDirectVoteCellDelegate() = default;
    virtual void voteCellDidLoadImage(QObject* cell) {}
    virtual void voteButtonClick(GXDirectVoteCell* cell) {}
};

// One programme item of the vote tab: picture, rank badge, vote count, name and school, and a
// vote button that follows the item's vote state.
class GXDirectVoteCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit GXDirectVoteCell(const QString& reuseIdentifier = QStringLiteral("voteCell"));

    // Pictures wider than 608 are cut to 608 x 430 around their centre; others stay.
    static QImage trimmed(const QImage& picture);
    // The cached picture of an address, when the file cache holds a readable one (read through the
    // cache, so that it counts as used; a file that does not read is dropped and fetched again).
    static QImage cachedPicture(const QString& url);
    // 80 without a picture, 275 while it is not cached, else the trimmed picture at 304 wide + 60.
    static double heightForVoteCell(const GXDirectVoteModel& model);

    void setModel(const GXDirectVoteModel& model);
    const GXDirectVoteModel& model() const { return _model; }
    void setDelegate(GXDirectVoteCellDelegate* delegate) { _delegate = delegate; }

    pf::ImageView* postImageView() const { return _postImageView; }
    pf::Button* rankView() const { return _rankView; }
    pf::Button* numView() const { return _numView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* academyLabel() const { return _academyLabel; }
    pf::Button* voteButton() const { return _voteButton; }

    void layoutSubviews() override;

private:
    GXDirectVoteModel _model;
    GXDirectVoteCellDelegate* _delegate = nullptr;
    QPointer<QObject> _load;  // the running picture load's context, replaced on every fill
    pf::ImageView* _postImageView = nullptr;
    pf::Button* _rankView = nullptr;
    pf::Button* _numView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _academyLabel = nullptr;
    pf::Button* _voteButton = nullptr;
};
