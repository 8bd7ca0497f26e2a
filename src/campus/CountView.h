#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

namespace pf {
class Label;
}

// The running count in a round badge, counted up from 1 in about half a second.
class CountView final : public pf::View {
    Q_OBJECT
public:
    explicit CountView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~CountView() override;

    int count() const { return _count; }
    // A negative count shows 0.
    void setCount(int count);
    void executeAnimation();
    void changCount();
    void clearTimer();
    bool isCounting() const { return _timer != 0; }

    pf::Label* labCount() const { return _labCount; }
    pf::Label* labText() const { return _labText; }
    void layoutSubviews() override;

private:
    pf::View* _ivBackground;
    pf::Label* _labCount;
    pf::Label* _labText;
    int _count = 0;
    pf::Clock::TimerId _timer = 0;
};
