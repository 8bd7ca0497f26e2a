#pragma once

#include "activities/GXDirectDateCell.h"
#include "activities/GXDirectModel.h"
#include "activities/GXDirectVoteCell.h"
#include "activities/GXDirectVoteModel.h"
#include "feeditems/DCDelegate.h"
#include "feeditems/GXDynamicPost.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXRefreshTable.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Clock.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class ServiceFailure;
namespace pf {
class Button;
}

// A live event on three tabs over one list: "介绍" (poster, countdown, organiser, time, place,
// circle, description), "投票" (the programme items, each voted for by a row) and "互动" (the posts
// of its interaction circle, with the post button that joins the circle first when needed).
//
// The countdown runs by the time between ticks, measured on this screen's own last tick: another
// counting screen, or one that stops the shell's timer, never stalls it; the shell's timer runs
// while any counting screen holds it.
class GXDirectDetailController final : public GXController,
                                       public GXPullRefreshTableViewDelegate,
                                       public GXDirectDateCellDelegate,
                                       public GXDirectVoteCellDelegate,
                                       public DCDelegate,
                                       public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString idLive READ idLive WRITE setIdLive)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString objectid READ objectid WRITE setObjectid)
public:
    static constexpr char kCountDownNotification[] = "GXDirectCountDownTimerNotification";
    static constexpr char kServerTimeOffsetKey[] = "serverTimeOffset";
    enum Tab { Intro = 0, Vote = 1, Hudong = 2 };
    // The interaction tab's posts; a null row stands for "no posts yet".
    using PostList = GXPagedList<std::shared_ptr<GXDynamicPost>>;
    // The intro and vote tabs: one row per table section (the section's number), shown as the
    // tab's sections; refreshed as a whole, never paged.
    using LiveList = GXRefreshTable<int>;

    explicit GXDirectDetailController(QObject* parent = nullptr);
    ~GXDirectDetailController() override;

    QString idLive() const { return _idLive; }
    void setIdLive(const QString& idLive) { _idLive = idLive; }
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }
    QString objectid() const { return _objectid; }
    void setObjectid(const QString& objectid) { _objectid = objectid; }

    const std::optional<GXDirectModel>& detailModel() const { return _detailModel; }
    const QList<GXDirectVoteModel>& voteArray() const { return _voteArray; }
    const std::optional<QList<std::shared_ptr<GXDynamicPost>>>& hudongArray() const { return _hudongArray; }
    // Where the next page of posts is, as the last page named it; none after the last page.
    std::optional<QString> hudongNextPage() const;
    std::optional<QString> descVote() const { return _descVote; }
    int selectedIndex() const { return _selectedIndex; }
    // The intro and vote tabs' list, and the interaction tab's paged list in its place.
    GXPullRefreshTableView* dataTable() const { return _liveList ? _liveList->tableView() : nullptr; }
    LiveList* liveList() const { return _liveList; }
    PostList* postList() const { return _postList; }
    pf::View* viewBtns() const { return _viewBtns; }
    pf::Button* postButton() const { return _postButton; }
    pf::Button* tabButton(int tab) const;
    // The line under the selected tab.
    pf::View* selectedIndexView() const { return _selectedIndexView; }
    // Whether this screen holds the shell's countdown timer.
    bool holdsCountDown() const { return _holdsTimer; }
    bool haveTextView() const override { return true; }
    // The intro tab's date row height for the event's state and flags.
    static double dateRowHeight(const GXDirectModel& model);

    // Tabs and loading.
    void setIndex(int index);
    void swipe(bool toNext);
    void loadDetail(bool first);
    // done, when given, takes the vote tab's sections (a pull-down's reload).
    void loadVote(std::optional<LiveList::Done> done = std::nullopt);
    void loadHudong(const std::optional<QString>& nextPage);
    void reloadTableviewBegin();
    void reloadMore();
    void finishLoading();
    // Shows the interaction tab with its first page again (the post composer calls it by name
    // after a post).
    Q_INVOKABLE void refreshHudong();
    // One tick of the shell's countdown timer.
    void countDownTick();
    void postButtonClicked();
    // The event's full name over the list, opened and closed by a tap on the title.
    void toggleTitlePopover();
    pf::View* titlePopover();

    // The list.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    // Cells.
    void directDidStart() override;
    void directVoteClick() override;
    void voteCellDidLoadImage(QObject* cell) override;
    void voteButtonClick(GXDirectVoteCell* cell) override;
    void didClickMore(const QUrl& url) override;
    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;
    // The join question.
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void detailArrived(bool first, const QVariantMap& data, const ServiceFailure& failure);
    void adaptTabStrip();
    void holdCountDown();
    void releaseCountDown();
    void showProgress();
    void hideProgress();
    void openComposer(bool withLive);
    void setUpPostList(const QRectF& frame);
    void setUpLiveList(const QRectF& frame);
    // The selected tab's sections, shown again.
    QList<int> sectionRows();
    void showRows();
    void joinCircle();

    QString _idLive;
    QString _source;
    QString _objectid;
    std::optional<GXDirectModel> _detailModel;
    QList<GXDirectVoteModel> _voteArray;
    std::optional<QString> _descVote;
    std::optional<QList<std::shared_ptr<GXDynamicPost>>> _hudongArray;
    int _selectedIndex = Intro;
    bool _shouldReloadDateCell = false;
    bool _holdsTimer = false;
    // This screen's last counting tick on the monotonic clock; none before the first.
    std::optional<qint64> _lastTick;
    QPointer<pf::View> _viewBtns;
    QPointer<pf::Button> _btnDetail;
    QPointer<pf::Button> _btnVote;
    QPointer<pf::Button> _btnHudong;
    QPointer<pf::View> _selectedIndexView;
    QPointer<LiveList> _liveList;
    QPointer<PostList> _postList;
    QPointer<pf::Button> _postButton;
    QPointer<GXDirectDateCell> _dateCell;
    int _joinAlertTag = 0;  // 140 direct join, 130 join by application
    int _progressShown = 0;
};
