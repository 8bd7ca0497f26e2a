/*
 * Declares a controller that is its own delegate for the scroll view, the logout alert and the
 * pull-down header. Scroll events are passed to the header, the header triggers a count, and
 * finishPullingDown ends the refresh when the answer is in. The raw delegate links are cut in the
 * destructor.
 */
#pragma once

#include "campus/CampusService.h"
#include "kit/GXController.h"
#include "kit/RefreshTableHeaderDelegate.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Image.h"
#include "platform/ScrollViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include "campus/HeraldInfoView.h"
#include "campus/HeraldLoginView.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/AlertView.h"
#include "platform/ScrollView.h"

// The running-exercise count of the student's campus card ("跑操"): a login panel, or the count
// with a slogan and a share of its picture. Pull down to count again.
class GXHeraldController : public GXController,
                           public pf::ScrollViewDelegate,
                           public pf::AlertViewDelegate,
                           public RefreshTableHeaderDelegate {
    Q_OBJECT
public:
    explicit GXHeraldController(QObject* parent = nullptr);
    ~GXHeraldController() override;

    static const QStringList& ordinarySlogans();
    static QString sloganForCount(int count);
    static QString shareLink();

    pf::ScrollView* scroll() const { return _scroll; }
    HeraldLoginView* loginView() const { return _loginView; }
    HeraldInfoView* infoView() const { return _infoView; }
    RefreshTableHeaderView* viewPullDown() const { return _viewPullDown; }
    pf::AlertView* logoutAlert() const { return _alert; }
    const QString& imgurl() const { return _imgurl; }
    const pf::Image& image() const { return _image; }
    bool isDownRefreshing() const { return _isDownRefreshing; }

    // Pass true for autoLogin only with stored credentials; with false a successful count saves
    // the name and password.
    void loginWithName(const QString& name, const QString& password, bool autoLogin);
    void configWithCount(int count);
    // Call it after configWithCount, because the request uses the number held by the count view.
    void getShareImageURL(bool interactive);
    void downloadImage(bool share, bool showActivity);
    void showShare();
    void logout();
    void finishPullingDown();
    void loginButtonClicked();
    void logoutButtonClicked();
    void shareButtonClicked();

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView* view) override;
    // True from the trigger of the pull-down until finishPullingDown; counts started by the login
    // button don't set it.
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView* view) override {
        return _isDownRefreshing;
    }
    std::optional<QDateTime> refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showLoginPanel();
    void showProgress();
    void hideProgress();

    QPointer<pf::ScrollView> _scroll;
    QPointer<HeraldLoginView> _loginView;
    QPointer<HeraldInfoView> _infoView;
    QPointer<RefreshTableHeaderView> _viewPullDown;
    // The alert from the latest logout tap; clickedButtonAtIndex ignores others.
    QPointer<pf::AlertView> _alert;
    bool _isDownRefreshing = false;
    // Empty until the address of a share picture has arrived, and again after logout.
    QString _imgurl;
    // May be the app icon when the real picture couldn't be loaded for a share.
    pf::Image _image;
    int _progressShown = 0;
    // Goes up by one at each logout. Requests compare their copy with it to notice that the card
    // has changed.
    int _account = 0;
};
