#pragma once

#include "platform/Clock.h"
#include "platform/View.h"

namespace pf {
class ActivityIndicatorView;
class Label;
}  // namespace pf

// A progress indicator over a whole view: a spinner on a dark box, with a minimum show time (a
// hide that comes sooner waits until that time has passed).
class GXProgressIndicator : public pf::View {
    Q_OBJECT
public:
    // Covers the view (added to it, hidden until shown).
    explicit GXProgressIndicator(pf::View* view);
    ~GXProgressIndicator() override;

    double minShowTime() const { return _minShowTime; }
    void setMinShowTime(double seconds) { _minShowTime = seconds; }

    void show(bool animated);
    void hide(bool animated);
    // Shown, and not asked to hide (a hide waiting for the minimum time still counts as shown).
    bool isShowing() const { return _showing; }
    bool hasPendingHide() const { return _pendingHide != 0; }
    pf::ActivityIndicatorView* spinner() const { return _spinner; }

    // A text under the spinner (or the custom view); empty: none.
    QString labelText() const;
    void setLabelText(const QString& text);
    // A view shown in place of the spinner (a result mark); null: the spinner again. Owned.
    pf::View* customView() const { return _customView; }
    void setCustomView(pf::View* view);
    // Hides after the delay (on the clock), unless shown again before.
    void hideAfterDelay(bool animated, double seconds);

    void layoutSubviews() override;

private:
    void finishHide(bool animated);

    pf::View* _box;
    pf::ActivityIndicatorView* _spinner;
    pf::Label* _label = nullptr;
    pf::View* _customView = nullptr;
    double _minShowTime = 0;
    bool _showing = false;
    qint64 _shownAt = 0;
    pf::Clock::TimerId _pendingHide = 0;
    quint64 _generation = 0;
};
