#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class GXIMMessage;
class GXPostNoticeView;

// What the notice banner tells the application.
class GXPostNoticing {
public:
    virtual ~GXPostNoticing() = default;
    virtual void didClickPostNoticeView(GXPostNoticeView* view) = 0;
};

// The banner that slides down below the status bar when a notice arrives, shows the sender's
// name and the text for 8 seconds and slides back up. It removes (and releases) itself.
class GXPostNoticeView : public pf::View {
    Q_OBJECT
public:
    // Not on screen, sliding in, shown and counting down, sliding out.
    enum State { Hidden = 0, SlidingIn = 1, Shown = 2, SlidingOut = 3 };

    explicit GXPostNoticeView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXPostNoticeView() override;
    // A banner (0, 20, key window width, 100) with the message and delegate.
    static GXPostNoticeView* noticeViewWithMessage(std::shared_ptr<GXIMMessage> message,
                                                   GXPostNoticing* delegate);

    std::shared_ptr<GXIMMessage> message() const { return _message; }
    void setMessage(std::shared_ptr<GXIMMessage> message);
    // Not owned.
    GXPostNoticing* delegate() const { return _delegate; }
    void setDelegate(GXPostNoticing* delegate) { _delegate = delegate; }
    int state() const { return _state; }

    pf::ImageView* ivBackground() const { return _ivBackground; }
    pf::ImageView* ivLine() const { return _ivLine; }
    pf::ImageView* ivArrow() const { return _ivArrow; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labContent() const { return _labContent; }
    pf::Button* button() const { return _button; }

    // Adds the banner to the key window (state 0 only).
    void show();
    // Slides out (from states 1 and 2).
    void hide();
    // NO removes the banner at once.
    void hideAnimated(bool animated);
    void startCountingDown();
    void stopCountingDown();
    bool isCountingDown() const { return _timer != 0; }
    void close();
    // The upward swipe and the tap.
    void swiped();
    void didPostClicked();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void removeNow();

    std::shared_ptr<GXIMMessage> _message;
    GXPostNoticing* _delegate = nullptr;
    int _state = Hidden;
    pf::ImageView* _ivBackground;
    pf::ImageView* _ivLine;
    pf::Label* _labName;
    pf::Button* _button;
    pf::Label* _labContent;
    pf::ImageView* _ivArrow;
    pf::Clock::TimerId _timer = 0;
    quint64 _generation = 0;
};
