#pragma once

#include "campus/NewGradeHeadView.h"
#include "platform/Clock.h"

// The head of all grades: the credits earned, counted up from start to end in about half a second.
class DetailHeadView final : public NewGradeHeadView {
    Q_OBJECT
public:
    explicit DetailHeadView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~DetailHeadView() override;

    void animateCreditFrom(int start, float end);
    void executeAnimation();
    void changText();
    void clearTimer();
    bool isCounting() const { return _timer != 0; }
    // The interval of the count's timer in milliseconds.
    qint64 intervalMs() const;

private:
    pf::Clock::TimerId _timer = 0;
    int _start = 0;
    float _end = 0;
};
