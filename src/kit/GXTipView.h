#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

namespace pf {
class Label;
}

// A toast: white text on a dark rounded box in the middle of the application's first window,
// fully visible for `duration` seconds after it entered the window, then fading out and gone.
// Toasts are independent, each on its own timer; one shown while others are up stands clear of
// them (below them, or above when there is no room below), so that each is read.
class GXTipView : public pf::View {
    Q_OBJECT
public:
    explicit GXTipView(const QRectF& frame = {});
    // A toast of the title, or of the network-failure text when the title is blank.
    GXTipView(const QString& title, double duration);
    ~GXTipView() override;

    // Each shows a new toast (1.6 s, no offset unless given) and returns it; it goes away by
    // itself.
    static GXTipView* showWithTitle(const QString& title);
    static GXTipView* showWithTitle(const QString& title, double offsetY);
    static GXTipView* showWithTitle(const QString& title, double duration, double offsetY);
    static GXTipView* tipNetworkFail();
    // How long a toast of this text stays to be read: the usual time at least, longer for a
    // longer text (a second to notice it, then six characters a second).
    static double readingSeconds(const QString& text);
    static GXTipView* tipNetworkFailWithOffsetY(double offsetY);

    QString title() const { return _title; }
    void setTitle(const QString& title);
    // Seconds fully visible; 0 or less never hides by itself.
    double duration() const { return _duration; }
    void setDuration(double duration);
    // Raises the toast above the vertical centre (negative lowers it).
    double offsetY() const { return _offsetY; }
    void setOffsetY(double offsetY);
    pf::Label* labTitle() const { return _labTitle; }

    // Adds the toast to the first window.
    void show();
    // Fades out and removes (and releases) the toast.
    void hide();
    bool hasPendingHide() const { return _timer != 0; }

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    // The place, moved clear of the toasts that came before this one into the same window.
    QRectF clearOfEarlierToasts(const QRectF& place) const;
    void setUpTimer();
    void cancelTimer();

    QString _title;
    double _duration;
    double _offsetY = 0;
    pf::Label* _labTitle;
    pf::Clock::TimerId _timer = 0;
    bool _hiding = false;
};
