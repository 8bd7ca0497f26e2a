#pragma once

#include "activities/GXDirectModel.h"
#include "platform/TableViewCell.h"

#include <optional>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// What the countdown row tells its screen.
class GXDirectDateCellDelegate {
public:
    virtual ~GXDirectDateCellDelegate() = default;
    // The countdown reached zero.
    virtual void directDidStart() {}
    // The shake-vote button was tapped.
    virtual void directVoteClick() {}
};

// The countdown row of a live event: the time left before the start, "火热进行中" or the
// shake-vote button while it runs, "已结束" after the end.
class GXDirectDateCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit GXDirectDateCell(const QString& reuseIdentifier = QStringLiteral("dateCell"));

    // The countdown text for seconds left, or none when nothing is left (the rounded count is 0
    // or less).
    static std::optional<QString> countdownText(float leftSeconds);

    int state() const { return _state; }
    // Stores the state and switches the look (1 before, 2 running, 3 ended; others keep it).
    void setState(int state);
    void setModel(const GXDirectModel& model) { _model = model; }
    const GXDirectModel& model() const { return _model; }
    void setStartDate(const QDateTime& date) { _startDate = date; }
    void setCurrentDate(const QDateTime& date) { _currentDate = date; }
    float leftSeconds() const { return _leftSeconds; }
    void setLeftSeconds(float seconds) { _leftSeconds = seconds; }
    // Writes the countdown; with nothing left the text stays and the delegate hears of the start.
    void showDate();
    void setDelegate(GXDirectDateCellDelegate* delegate) { _delegate = delegate; }

    pf::Button* btnVote() const { return _btnVote; }
    pf::Label* dateLabel() const { return _dateLabel; }
    pf::ImageView* endView() const { return _endView; }
    pf::ImageView* bgView() const { return _bgView; }

private:
    int _state = 0;
    GXDirectModel _model;
    QDateTime _startDate;
    QDateTime _currentDate;
    float _leftSeconds = 0;
    GXDirectDateCellDelegate* _delegate = nullptr;
    pf::ImageView* _bgView = nullptr;
    pf::ImageView* _dateView = nullptr;
    pf::ImageView* _endView = nullptr;
    pf::Label* _dateLabel = nullptr;
    pf::Button* _btnVote = nullptr;
};
