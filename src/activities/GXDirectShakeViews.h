#pragma once

#include "activities/GXDirectShakeModel.h"
#include "emoji/GXEmojiDelegate.h"
#include "platform/Clock.h"
#include "platform/TableViewCell.h"
#include "platform/View.h"

#include <QPointer>

class GXDirectVoteCellDelegate;
class GXEmojiLabel;
namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The views of the shake-to-vote screen.

class GXDirectShakeAnimationViewDelegate {
public:
    virtual ~GXDirectShakeAnimationViewDelegate() = default;
    // The animation has finished (just before the view hides itself).
    virtual void shakeDidEnded() {}
};

// Two white halves with a rock picture each slide in from the sides (1.0 s), rest (0.5 s) and slide
// back (1.0 s), to the sound "shake.wav". A shake during a run starts it again: only the latest run
// ends, so one shake-and-replay makes one vote.
class GXDirectShakeAnimationView final : public pf::View {
    Q_OBJECT
public:
    static constexpr qint64 kRunMs = 2500;

    explicit GXDirectShakeAnimationView(const QRectF& frame = {}, QWidget* parent = nullptr);
    void setDelegate(GXDirectShakeAnimationViewDelegate* delegate) { _delegate = delegate; }
    void startAnimation();
    bool isRunning() const { return _end != 0; }
    // The halves (white, 160 wide), each holding its rock picture.
    pf::View* leftHalf() const { return _left; }
    pf::View* rightHalf() const { return _right; }

private:
    GXDirectShakeAnimationViewDelegate* _delegate = nullptr;
    pf::View* _left = nullptr;
    pf::View* _right = nullptr;
    pf::Clock::TimerId _end = 0;
};

// The item open for voting: picture, vote count, name and school.
class GXDirectShakeInfoCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit GXDirectShakeInfoCell(const QString& reuseIdentifier = QStringLiteral("infoCell"));
    static double heightForShakeInfo(const GXDirectShakeModel& model);
    void setModel(const GXDirectShakeModel& model);
    void setDelegate(GXDirectVoteCellDelegate* delegate) { _delegate = delegate; }
    pf::ImageView* postImageView() const { return _postImageView; }
    pf::Button* numView() const { return _numView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* academyLabel() const { return _academyLabel; }
    void layoutSubviews() override;

private:
    GXDirectShakeModel _model;
    GXDirectVoteCellDelegate* _delegate = nullptr;
    QPointer<QObject> _load;
    pf::ImageView* _postImageView = nullptr;
    pf::Button* _numView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _academyLabel = nullptr;
};

class GXDirectShakePeopleCellDelegate {
public:
    virtual ~GXDirectShakePeopleCellDelegate() = default;
    virtual void didClickOnActor(const GXUser& user) {}
};

// The performers: "@name" mentions for those with a code, plain grey names for the others.
class GXDirectShakePeopleCell final : public pf::TableViewCell, public GXEmojiDelegate {
    Q_OBJECT
public:
    explicit GXDirectShakePeopleCell(const QString& reuseIdentifier = QStringLiteral("peopleCell"));
    static QString actorText(const QList<GXUser>& actors);
    static double heightForActorArray(const QList<GXUser>& actors);
    void setActorArray(const QList<GXUser>& actors);
    void setDelegate(GXDirectShakePeopleCellDelegate* delegate) { _delegate = delegate; }
    GXEmojiLabel* label() const { return _label; }
    void emojiLabelDidClickButton(GXEmojiLabel* label, GXEmojiButton* button) override;

private:
    QList<GXUser> _actors;
    GXDirectShakePeopleCellDelegate* _delegate = nullptr;
    GXEmojiLabel* _label = nullptr;
};

// The prompt: the rock picture and "摇一摇…", or the "已投票" button once voted.
class GXDirectShakeImageCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    static QString promptText(const QString& maxNum);
    explicit GXDirectShakeImageCell(const QString& reuseIdentifier = QStringLiteral("shakeImageCell"));
    void setIsVoted(bool voted);
    // The prompt's text, every line of it shown.
    void setPrompt(const QString& text);
    pf::Label* shakeLabel() const { return _shakeLabel; }
    pf::ImageView* shakeView() const { return _shakeView; }
    pf::Button* votedView() const { return _votedView; }

private:
    pf::ImageView* _shakeView = nullptr;
    pf::Label* _shakeLabel = nullptr;
    pf::Button* _votedView = nullptr;
};
