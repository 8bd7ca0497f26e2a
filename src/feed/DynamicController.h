#pragma once

#include "feed/DynamicAllViewDelegate.h"
#include "feed/GXAd.h"
#include "kit/GXController.h"
#include "services/PendingCall.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace pf {
class Button;
class Label;
}  // namespace pf
class DynamicFeedView;
struct GXPageCursor;
class ServiceFailure;
class DynamicFriendsView;
class DynamicMineView;

// The feed screen "动态": the friends' feed (list type 1) or the events that concern the current
// user (list type 2), from its offline file at once and then in pages by timestamp, with the ad
// banner above the list; a tap opens what the item names.
class DynamicController : public GXController, public DynamicAllViewDelegate {
    Q_OBJECT
    Q_PROPERTY(int listType READ listType WRITE setListType)
public:
    explicit DynamicController(QObject* parent = nullptr);
    ~DynamicController() override;

    int listType() const { return _listType; }
    void setListType(int type) { _listType = type; }

    DynamicFriendsView* tableFriend() const { return _tableFriend; }
    DynamicMineView* tableMine() const { return _tableMine; }
    pf::Label* labBlank() const { return _labBlank; }
    pf::Button* btnAd() const { return _btnAd; }
    const std::optional<GXAd>& advertise() const { return _advertise; }
    // Requests still running (finished ones leave the list).
    int runningRequestCount() const;

    DynamicFeedView* currentTableView() const;
    QList<GXDynamicPtr> currentArray() const;
    void reloadTable();

    void showFriends();
    void showMine();
    void downloadLatest();
    void getLocalCache();
    void saveToLocal();
    // Writes the first 20 items of a non-empty list to the path; nothing else changes the file.
    static void saveArray(const QList<GXDynamicPtr>& items, const QString& path);
    static QList<GXDynamicPtr> readArray(const QString& path);
    static QString offlinePath(int listType);

    void getAdInfo();
    void downloadAdImage();
    void showAd();
    void closeAd();
    void showAdDetail();

    // DynamicAllViewDelegate and DCDelegate.
    void navigateToDynamicDetail(const GXDynamicPtr& dynamic) override;
    void didClickCircle(const GXCircle& circle) override;
    void didClickUser(const GXUser& user) override;
    void didClickMore(const QUrl& url) override;
    void didClickMore(const QUrl& url, const QString& title) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;

    // The screen a detail tap opens: class name and the values to set, or nothing.
    struct Route {
        QString className;
        QVariantMap values;
    };
    static std::optional<Route> routeForDynamic(const GXDynamicPtr& dynamic);
    static std::optional<Route> routeForAd(const GXAd& ad);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void track(PendingCall call);
    void push(const Route& route);
    // Gives a list its loader and its reactions to pages ("refresh" or "more" of the list type).
    void configList(DynamicFeedView* list, int type);
    void pageLoaded(int type, const GXPageCursor& cursor, const ServiceFailure& failure);
    void configNavBar();
    void placeLists(double top);

    int _listType = 1;
    DynamicFriendsView* _tableFriend = nullptr;
    DynamicMineView* _tableMine = nullptr;
    pf::Button* _btnAd = nullptr;
    pf::Button* _btnCloseAd = nullptr;
    pf::Label* _labBlank = nullptr;
    QList<PendingCall> _arrRequest;
    std::optional<GXAd> _advertise;
    QPointer<DynamicFeedView> _friendGuard;
    QPointer<DynamicFeedView> _mineGuard;
};
