#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

class GXRecordingTipView;

// Told when the overlay's count-down has run out.
class GXRecordingTipViewDelegate {
public:
    virtual ~GXRecordingTipViewDelegate() = default;
    virtual void stopRecorder() = 0;
};

// The recording overlay: a centred box with a microphone, a level animation and the count-down
// "录音中，%.0f秒" from the user default "audioSeconds" (30 when absent) down to 0; at the end the
// delegate stops the recording.
class GXRecordingTipView final : public pf::View {
    Q_OBJECT
public:
    GXRecordingTipView();
    ~GXRecordingTipView() override;

    void setDelegate(GXRecordingTipViewDelegate* delegate) { _delegate = delegate; }
    // Shows the overlay over host (the screen's view) and starts the count-down; the first tick is now.
    void show(pf::View* host);
    void hide();
    int secondsElapsed() const { return _secondsElapsed; }
    pf::Label* labText() const { return _labText; }
    bool isCounting() const { return _timer != 0; }

    // The length the count-down runs: "audioSeconds" when above 0, else 30.
    static double countDownSeconds();

    void layoutSubviews() override;

private:
    void changeText();
    void stopTimer();

    GXRecordingTipViewDelegate* _delegate = nullptr;
    int _secondsElapsed = 0;
    pf::Clock::TimerId _timer = 0;
    pf::View* _container = nullptr;
    pf::ImageView* _ivBackground = nullptr;
    pf::Label* _labText = nullptr;
    pf::ImageView* _ivRecordBG = nullptr;
    pf::ImageView* _imgview = nullptr;
};
