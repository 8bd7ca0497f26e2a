#pragma once

#include "platform/View.h"

namespace pf {
class ActivityIndicatorView;
class ImageView;
class Label;
class ScrollView;
}  // namespace pf

class RefreshTableHeaderDelegate;
class RotatingImageView;

// The header above the top of a scrolling list that turns a pull past a threshold into a refresh.
//
// The owner forwards its scroll view's did-scroll, did-end-dragging and finished-loading events.
// While loading the list stays pulled down by a fixed inset; the end of every refresh plays a
// short prompt sound unless needPrompt is off.
class RefreshTableHeaderView : public pf::View {
    Q_OBJECT
public:
    // Released past the threshold (release to refresh), at rest, refreshing.
    enum State { Pulling = 0, Normal = 1, Loading = 2 };

    explicit RefreshTableHeaderView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~RefreshTableHeaderView() override;

    void refreshLastUpdatedDate();
    // 0: grey text with a light shadow; 1: white text with a dark shadow; others change nothing.
    void setTextColorType(quint8 type);
    quint8 textColorType() const { return _textColorType; }
    // Any value is stored; only the three states change what is shown.
    void setState(int state);
    int state() const { return _state; }

    void refreshScrollViewDidScroll(pf::ScrollView* scrollView);
    // Released past the threshold while the owner is not loading: the header turns to loading, keeps
    // the list pulled down and answers true; the caller starts the refresh itself.
    bool beginRefreshIfPulled(pf::ScrollView* scrollView, bool ownerLoading);
    // The same, then tells the delegate (refreshTableHeaderDidTriggerRefresh).
    void refreshScrollViewDidEndDragging(pf::ScrollView* scrollView);
    void refreshScrollViewDataSourceDidFinishedLoading(pf::ScrollView* scrollView);

    pf::Label* statusLabel() const { return _statusLabel; }
    pf::Label* lastUpdatedLabel() const { return _lastUpdatedLabel; }
    // Not owned.
    RefreshTableHeaderDelegate* delegate() const { return _delegate; }
    void setDelegate(RefreshTableHeaderDelegate* delegate) { _delegate = delegate; }
    RotatingImageView* arrowImage() const { return _arrowImage; }
    void setArrowImage(RotatingImageView* arrow) { _arrowImage = arrow; }
    pf::ActivityIndicatorView* activityView() const { return _activityView; }
    bool needPrompt() const { return _needPrompt; }
    void setNeedPrompt(bool needPrompt) { _needPrompt = needPrompt; }

    void layoutSubviews() override;

private:
    bool ownerIsLoading();
    void setArrowTurned(bool turned, bool animated);

    RefreshTableHeaderDelegate* _delegate = nullptr;
    pf::ImageView* _background = nullptr;
    pf::Label* _statusLabel = nullptr;
    pf::Label* _lastUpdatedLabel = nullptr;
    RotatingImageView* _arrowImage = nullptr;
    pf::ActivityIndicatorView* _activityView = nullptr;
    int _state = Normal;
    bool _needPrompt = true;
    quint8 _textColorType = 0;
};
