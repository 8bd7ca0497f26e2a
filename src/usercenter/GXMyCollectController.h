#pragma once

#include "activities/GXActivityListModel.h"
#include "feed/DCDelegate.h"
#include "feed/GXDynamicPost.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "usercenter/UCSujbect.h"

#include <QList>
#include <QPointer>

#include <memory>

// "我的收藏": the current user's favourite posts, activities and subjects under three tabs, each
// titled with the server's total of its kind. Every appearance reloads the shown tab from its first
// page (a favourite removed in a detail screen is gone when the user comes back).
class GXMyCollectController final : public GXController,
                                    public GXPullRefreshTableViewDelegate,
                                    public DCDelegate {
    Q_OBJECT
public:
    enum ListFlag { Posts = 0, Activities = 1, Subjects = 2 };
    static constexpr int kPageSize = 20;

    explicit GXMyCollectController(QObject* parent = nullptr);
    ~GXMyCollectController() override;

    int listFlag() const { return _listFlag; }
    const QList<std::shared_ptr<GXDynamicPost>>& arrPost() const { return _arrPost; }
    const QList<GXActivityListModel>& arrActivity() const { return _arrActivity; }
    const QList<std::shared_ptr<UCSujbect>>& arrSubject() const { return _arrSubject; }
    int countPost() const { return _countPost; }
    int countActivity() const { return _countActivity; }
    int countSubject() const { return _countSubject; }
    QString timestampMax() const { return _timestampMax; }
    QString timestampMin() const { return _timestampMin; }
    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labBlank() const { return _labBlank; }
    pf::Button* btnPost() const { return _btnPost; }
    pf::Button* btnActivity() const { return _btnActivity; }
    pf::Button* btnSubject() const { return _btnSubject; }
    pf::View* selectedView() const { return _selectedView; }

    void showPost();
    void showActivity();
    void showSubject();
    void downloadLatestPost();
    void downloadLatestActivity();
    void downloadLatestSubject();
    void reloadTableViewDataSource();
    void reloadMore();
    void refresh();

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didClickMore(const QUrl& url) override;
    void didGetImage(const GXDynamic& dynamic) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    pf::Button* buttonWithFrame(const QRectF& frame, const QString& title, std::function<void()> action);
    void select(int flag, pf::Button* button);
    void downloadPost(const QString& action, const QString& timestamp);
    void downloadActivity(const QString& action, const QString& timestamp);
    void downloadSubject(const QString& action, const QString& timestamp);
    // Puts a page into a list by the common rule; returns whether the list ended.
    template <class T>
    void merge(QList<T>& list, bool& ended, const QList<T>& page, const QString& action,
               const QString& timestamp);
    void showProgress();
    void hideProgress();
    void setFooterHidden(bool hidden);

    int _listFlag = Posts;
    QList<std::shared_ptr<GXDynamicPost>> _arrPost;
    QList<GXActivityListModel> _arrActivity;
    QList<std::shared_ptr<UCSujbect>> _arrSubject;
    int _countPost = 0;
    int _countActivity = 0;
    int _countSubject = 0;
    bool _hasGetNilListPost = false;
    bool _hasGetNilListActivity = false;
    bool _hasGetNilListSubject = false;
    QString _timestampMax;
    QString _timestampMin;
    QPointer<pf::View> _viewBtns;
    QPointer<pf::Button> _btnPost;
    QPointer<pf::Button> _btnActivity;
    QPointer<pf::Button> _btnSubject;
    QPointer<pf::View> _selectedView;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labBlank;
    int _progressShown = 0;
};
