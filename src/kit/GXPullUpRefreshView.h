#pragma once

#include "platform/View.h"

namespace pf {
class ActivityIndicatorView;
class Label;
class ScrollView;
}  // namespace pf

class GXPullUpRefreshView;
class RotatingImageView;

// The owner of a pull-up footer: it loads the next page when told and says whether it is loading.
// An owner that does not answer counts as not loading and is never told of a trigger.
class GXPullUpRefreshDelegate {
public:
    virtual ~GXPullUpRefreshDelegate() = default;
    virtual void gxRefreshTableHeaderDidTriggerRefresh(GXPullUpRefreshView* view) {}
    virtual bool gxRefreshTableHeaderDataSourceIsLoading(GXPullUpRefreshView* view) { return false; }
};

// The footer below the bottom of a scrolling list that turns a pull up past the end into a load
// of more rows: the mirror image of RefreshTableHeaderView, without the date line or the sound.
class GXPullUpRefreshView : public pf::View {
    Q_OBJECT
public:
    enum State { Pulling = 0, Normal = 1, Loading = 2 };

    explicit GXPullUpRefreshView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXPullUpRefreshView() override;

    // Any value is stored; only the three states change what is shown.
    void setState(int state);
    int state() const { return _state; }

    void gxRefreshScrollViewDidScroll(pf::ScrollView* scrollView);
    void gxRefreshScrollViewDidEndDragging(pf::ScrollView* scrollView);
    void gxRefreshScrollViewDataSourceDidFinishedLoading(pf::ScrollView* scrollView);

    // Not owned.
    GXPullUpRefreshDelegate* delegate() const { return _delegate; }
    void setDelegate(GXPullUpRefreshDelegate* delegate) { _delegate = delegate; }
    pf::Label* statusLabel() const { return _statusLabel; }
    void setStatusLabel(pf::Label* label);
    RotatingImageView* arrowImage() const { return _arrowImage; }
    pf::ActivityIndicatorView* activityView() const { return _activityView; }

    void layoutSubviews() override;

private:
    bool ownerIsLoading();
    // The offset past which a release loads more: the bottom edge plus the threshold.
    static double bottomThreshold(pf::ScrollView* scrollView);

    GXPullUpRefreshDelegate* _delegate = nullptr;
    pf::Label* _statusLabel = nullptr;
    RotatingImageView* _arrowImage = nullptr;
    pf::ActivityIndicatorView* _activityView = nullptr;
    int _state = Normal;
};
