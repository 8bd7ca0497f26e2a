#pragma once

#include "activityrows/GXActivityListModel.h"
#include "feeditems/DCDelegate.h"
#include "feeditems/GXDynamicPost.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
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
// page (a favourite removed in a detail screen is gone when the user comes back). The tabs are the
// three feeds of one paged list; the screen lays the table out for the tab shown.
class GXMyCollectController final : public GXController,
                                    public GXPullRefreshTableViewDelegate,
                                    public DCDelegate {
    Q_OBJECT
public:
    enum ListFlag { Posts = 0, Activities = 1, Subjects = 2 };
    static constexpr int kPageSize = 20;
    // A row of one of the three feeds: the post, the activity or the subject.
    struct Row {
        std::shared_ptr<GXDynamicPost> post;
        GXActivityListModel activity;
        std::shared_ptr<UCSujbect> subject;
    };
    using List = GXPagedList<Row>;

    explicit GXMyCollectController(QObject* parent = nullptr);
    ~GXMyCollectController() override;

    int listFlag() const { return _listFlag; }
    List* list() const { return _list; }
    QList<std::shared_ptr<GXDynamicPost>> arrPost() const;
    QList<GXActivityListModel> arrActivity() const;
    QList<std::shared_ptr<UCSujbect>> arrSubject() const;
    int countPost() const { return _countPost; }
    int countActivity() const { return _countActivity; }
    int countSubject() const { return _countSubject; }
    // The paging stamps of the activities: the newest row's and the oldest's (empty: no rows).
    QString timestampMax() const;
    QString timestampMin() const;
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    pf::Label* labBlank() const { return _list ? _list->labBlank() : nullptr; }
    pf::Button* btnPost() const { return _btnPost; }
    pf::Button* btnActivity() const { return _btnActivity; }
    pf::Button* btnSubject() const { return _btnSubject; }
    pf::View* selectedView() const { return _selectedView; }

    void showPost();
    void showActivity();
    void showSubject();
    void refresh();

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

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
    // Shows the tab's feed and loads its first page, the shown rows cleared at once.
    void showLatest(int flag, pf::Button* button);
    void load(const GXPageCursor& at, List::Done done);
    const List::Rows& rowsOf(int flag) const { return _list->rowsOfFeed(flag); }
    int shownTotal() const;

    int _listFlag = Posts;
    int _countPost = 0;
    int _countActivity = 0;
    int _countSubject = 0;
    QPointer<pf::View> _viewBtns;
    QPointer<pf::Button> _btnPost;
    QPointer<pf::Button> _btnActivity;
    QPointer<pf::Button> _btnSubject;
    QPointer<pf::View> _selectedView;
    QPointer<List> _list;
};
