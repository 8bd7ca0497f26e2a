#pragma once

#include "circles/CircleCullingRoute.h"
#include "circles/GXCircleMineView.h"
#include "circles/GXCircleRecentPostView.h"
#include "headlines/CullingClicking.h"
#include "headlines/GXTouView.h"
#include "kit/GXController.h"
#include "kit/GXSelectedTopBar.h"
#include "platform/ScrollViewDelegate.h"

#include "platform/Button.h"
#include "platform/ScrollView.h"

#include <QPointer>

// Root of the "身边事" tab: a top bar of three titles over three side-by-side pages, "热点" (the
// curated headline page of the headlines floor), "刚刚发生" (recent posts)
// and "我的圈子" (the user's circles, with "发现更多圈子" at its foot). A page loads when shown
// while empty; tapping its title again, or the tab item, scrolls it up and reloads it.
class GXCircleRoot2Controller final : public GXController,
                                      public GXSelectedTopDelegate,
                                      public pf::ScrollViewDelegate,
                                      public GXCircleRecentPostViewDelegate,
                                      public GXCircleMineViewDelegate,
                                      public CullingClicking {
    Q_OBJECT
    // The page shown; set before the view loads it is shown once the view is there.
    Q_PROPERTY(int selectedPage READ selectedPage WRITE moveToIndex)
public:
    explicit GXCircleRoot2Controller(QObject* parent = nullptr);
    ~GXCircleRoot2Controller() override;

    // Reloads the list of the selected top-bar page (the tab item tapped again).
    void refreshCurrentList();
    int reloadCount() const { return _reloadCount; }
    // Selects a page as a tap on its title would (after a login: page 0).
    void moveToIndex(int index);
    int selectedPage() const { return _topBar ? _topBar->selectedIndex() : _pendingPage; }

    GXSelectedTopBar* topBar() const { return _topBar; }
    pf::ScrollView* scrollView() const { return _scrollView; }
    GXTouView* touView() const { return _touView; }
    GXCircleRecentPostView* postTableView() const { return _postTableView; }
    GXCircleMineView* circleTableView() const { return _circleTableView; }
    pf::View* bottomBar() const { return _bottomBar; }
    pf::Button* findButton() const { return _findButton; }
    GXPullRefreshTableView* currentTableView() const;

    void refreshAtIndex(int index) override;
    void didSelectedTopBar(int index) override;
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;

    void configRightButtonOfNavbar(bool close);
    void rightButtonClicked();
    void findCircleButtonClick();
    // The create check: how many circles the user may create, then the circle form (no control of
    // this screen starts it).
    void createCircleButtonClick() { sendRequestCreateCircleAvailable(); }
    void sendRequestCreateCircleAvailable();
    void goAddCircleWithNum(int num, int certify, const QString& tip, const QString& desc);
    // A curated tile: its item and the tile's source.
    void cullingItemClicked(const CircleCullingRoute::Item& item, const QString& tileSource);
    void cullingSquareViewDidClicked(CullingSquareView* view) override;

    // Rows of the pages.
    void didClickCircle2(const QString& circleId) override;
    void didClickDynamic(const QString& postId) override;
    void didClickCircle(const GXCircle& circle) override;
    void didClickUser(const GXUser& user) override;
    void didClickMore(const QUrl& url) override;
    void didClickMore(const QUrl& url, const QString& title) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void push(const QString& screen, const QVariantMap& values);
    void loadPage(int index);

    int _reloadCount = 0;
    int _pendingPage = 0;
    int _progressShown = 0;
    QPointer<GXSelectedTopBar> _topBar;
    QPointer<pf::ScrollView> _scrollView;
    QPointer<GXTouView> _touView;
    QPointer<GXCircleRecentPostView> _postTableView;
    QPointer<GXCircleMineView> _circleTableView;
    QPointer<pf::View> _bottomBar;
    QPointer<pf::Button> _findButton;
};
