#pragma once

#include "headlines/GXCullingItem.h"
#include "platform/Clock.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/TableViewCell.h"

#include <QList>

class CullingClicking;
class CullingSquareView;
namespace pf {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace pf

// A banner of curated posters: one full-size poster tile a page in a paging strip inset 5 pt at
// each side, over a default picture while there are none; dots along the bottom, a step every
// 5 s that returns to the first poster after the last, and pictures fetched once their page shows.
class CullingAdCell final : public pf::TableViewCell, public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr double kSideInset = 5;
    static constexpr qint64 kStepMs = 5000;
    static constexpr double kStripHeight = 20;
    static constexpr double kDotSize = 10;
    static constexpr double kDotY = 5;
    static constexpr double kDotPitch = 19;
    static constexpr double kDotsRightInset = 10;
    static constexpr double kVisibleInsetX = 30;
    static constexpr double kVisibleInsetY = 3;

    explicit CullingAdCell(const QString& reuseIdentifier = {});
    ~CullingAdCell() override;

    const QList<GXCullingItem>& arrItems() const { return _arrItems; }
    // Holds the entries, then refresh().
    void setArrItems(const QList<GXCullingItem>& items);
    CullingClicking* delegate() const { return _delegate; }
    // Also the delegate of every tile.
    void setDelegate(CullingClicking* delegate);

    // Makes the tiles and dots anew (the first tile fetches its picture) and restarts the timer.
    void refresh();
    // Fetches the picture of every tile at least partly in view.
    void downloadIcons();
    // One automatic step: the next page, or the first after the last.
    void scrolling();
    void startTimer();
    void stopTimer();
    bool isTimerRunning() const { return _timer != 0; }
    // Cancels the tiles' downloads and stops the timer.
    void clearRequest();

    pf::ImageView* ivDefault() const { return _ivDefault; }
    pf::ScrollView* scroll() const { return _scroll; }
    pf::View* contailer() const { return _contailer; }
    pf::Label* labTitle() const { return _labTitle; }
    const QList<CullingSquareView*>& arrView() const { return _arrView; }
    const QList<pf::Button*>& arrDot() const { return _arrDot; }
    // The page whose dot is selected, -1 when none is.
    int selectedPage() const;

    void layoutSubviews() override;

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;

protected:
    void didMoveToSuperview() override;

private:
    void selectPage(int page);

    pf::ImageView* _ivDefault;
    pf::ScrollView* _scroll;
    pf::View* _contailer;
    pf::Label* _labTitle;
    QList<CullingSquareView*> _arrView;
    QList<pf::Button*> _arrDot;
    QList<GXCullingItem> _arrItems;
    CullingClicking* _delegate = nullptr;
    pf::Clock::TimerId _timer = 0;
};
