#pragma once

#include "platform/Clock.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/View.h"
#include "posters/MainAd.h"

class MainAdDelegate;
class MainAdView;
namespace pf {
class Button;
class ImageView;
class ScrollView;
}  // namespace pf

// The poster carousel: one page per poster, dots below, a step every 5 s that wraps to the first
// poster after the last, pictures loaded when their page comes into view.
class MainAdCell final : public pf::View, public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    explicit MainAdCell(const QRectF& frame = {});
    ~MainAdCell() override;

    const MainAdList& arrItems() const { return _arrItems; }
    // Takes the posters and rebuilds the pages.
    void setArrItems(const MainAdList& items);
    MainAdDelegate* delegate() const { return _delegate; }
    void setDelegate(MainAdDelegate* delegate);

    void refresh();
    // Starts the download of every page at least 30 pt in view.
    void downloadIcons();
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _timer != 0; }
    // One automatic step.
    void scrolling();
    // Snaps to a whole page (rounding up) and marks its dot.
    void rectifyScrollView();
    // Cancels every page's download and stops the timer.
    void clearRequest();

    pf::ImageView* ivDefault() const { return _ivDefault; }
    pf::ScrollView* scroll() const { return _scroll; }
    const QList<MainAdView*>& pages() const { return _arrView; }
    const QList<pf::Button*>& dots() const { return _arrDot; }
    // The index of the selected dot, -1 when none is.
    int selectedDot() const;

    void layoutSubviews() override;

    // pf::ScrollViewDelegate
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;

protected:
    void didMoveToSuperview() override;

private:
    void selectDot(int page);

    pf::ImageView* _ivDefault;
    pf::ScrollView* _scroll;
    pf::View* _contailer;
    QList<MainAdView*> _arrView;
    QList<pf::Button*> _arrDot;
    pf::Clock::TimerId _timer = 0;
    MainAdList _arrItems;
    MainAdDelegate* _delegate = nullptr;
};
