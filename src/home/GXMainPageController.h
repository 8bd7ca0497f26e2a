#pragma once

#include "home/MPShortcutNew.h"
#include "kit/RefreshTableHeaderDelegate.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"
#include "posters/MainAd.h"
#include "posters/MainAdCell.h"
#include "posters/MainAdDelegate.h"
#include "router/GXObjectJumpController.h"

#include <QList>
#include <QPointer>

class GXIMMessage;
class MPButton;

// Root of the "广场" tab: the poster carousel and below it the grid of server-configured shortcuts,
// whose news and announcement tiles carry a "new" badge while unread items exist. Shows the cached
// page at once and loads it again while someone is logged in: when the shell's refreshTable flag
// is set true, on pull-down and when the selected home tab item is tapped again.
class GXMainPageController final : public GXObjectJumpController,
                                   public pf::ScrollViewDelegate,
                                   public MainAdDelegate,
                                   public RefreshTableHeaderDelegate {
    Q_OBJECT
public:
    explicit GXMainPageController(QObject* parent = nullptr);
    ~GXMainPageController() override;

    // Loads the page from the server (only while someone is logged in).
    void downloadData();
    // The tab item tapped while selected.
    void reDownload();
    // reDownload calls so far.
    int reloadCount() const { return _reloadCount; }
    // The cached page, then the grid.
    void loadLocalData();
    // Asks the unread counts behind the news and announcement tiles.
    void loadUnreadCount();
    // Rebuilds the carousel and the shortcut grid from the lists.
    void refreshUI();
    void turnAutoScrolling(bool on);
    // Opens or closes the post and vote menu.
    void rightButtonClicked();
    void shortcutClicked(MPButton* tile);
    // A chat notice: type 17 marks the shortcuts linking to its link, 18 those linking to
    // "/activity".
    void newNotice(const GXIMMessage& message);

    pf::ScrollView* scroll() const { return _scroll; }
    MainAdCell* cellAd() const { return _cellAd; }
    RefreshTableHeaderView* viewPullDown() const { return _viewPullDown; }
    bool isPullDownRefreshing() const { return _isPullDownRefreshing; }
    const MainAdList& arrAd() const { return _arrAd; }
    const MPShortcutList& arrShortcut() const { return _arrShortcut; }
    const QList<MPButton*>& arrButtons() const { return _arrButtons; }

    // pf::ScrollViewDelegate
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;
    // MainAdDelegate
    void adSquareViewDidClicked(MainAdView* view) override;
    // RefreshTableHeaderDelegate
    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView* view) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView* view) override;
    std::optional<QDateTime> refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    static bool isLoggedIn();
    void configRightButtonOfNavbar(bool menuOpen);
    void showAds();
    void finishPullDownRfreshing();
    void markShortcuts(const std::function<bool(const MPShortcutNew&)>& matches);
    void applicationStateChanged(int state);

    QPointer<pf::ScrollView> _scroll;
    QPointer<RefreshTableHeaderView> _viewPullDown;
    QPointer<MainAdCell> _cellAd;
    bool _isPullDownRefreshing = false;
    MainAdList _arrAd;
    MPShortcutList _arrShortcut;
    QList<MPButton*> _arrButtons;
    int _reloadCount = 0;
    int _lastAppState = 0;
    // The running page load; a new one replaces it.
    QPointer<QObject> _download;
};
