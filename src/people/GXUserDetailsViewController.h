#pragma once

#include "feeditems/DCDelegate.h"
#include "kit/GXAlertView.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXStatisticController.h"
#include "people/GXUserDetailsModel.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Button.h"
#include "userrows/CellUserHome.h"

#include <QPointer>
#include <QString>

#include <memory>

class PeopleDetailService;
class ServiceFailure;

// Another user's home page "Ta的家": the header row, up to four wall photos and the user's feed,
// paged by time stamp (a paged list whose first page comes with the user's information), and
// everything the user is linked to. The actions on the user (follow,
// greeting, private chat, blacklist, report, remark updates) live here too
// (GXUserDetailsViewControllerActions.cpp).
class GXUserDetailsViewController final : public GXStatisticController,
                                          public GXPullRefreshTableViewDelegate,
                                          public DCDelegate,
                                          public GXAlertViewDelegate,
                                          public UserHomeDelegate,
                                          public pf::AlertViewDelegate,
                                          public pf::ActionSheetDelegate {
    Q_OBJECT
    Q_PROPERTY(QString userCode READ userCode WRITE setUserCode)
public:
    // Alert tags and action sheets of the actions.
    static constexpr int kUnfollowAlertTag = 100;
    static constexpr int kBlacklistAlertTag = 400;
    static constexpr int kMenuSheet = 0;
    static constexpr int kReportSheet = 1;
    // A first reply with at most this many feed entries has no further pages.
    static constexpr int kFirstPageFeeds = 4;
    static constexpr int kMaxHeaderMedals = 6;
    // The report menu opens this long after the menu closed.
    static constexpr int kReportDelayMs = 500;
    static constexpr double kEmptyFeedRowHeight = 44;
    static constexpr double kFeedHeaderHeight = 4;

    using List = GXPagedList<GXDynamicPtr>;

    explicit GXUserDetailsViewController(QObject* parent = nullptr);
    ~GXUserDetailsViewController() override;

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& userCode) { _userCode = userCode; }

    GXUserDetailsModel* userDetails() const { return _userDetails.get(); }
    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    // The feed shown: the first page of the user's information, then further pages.
    const QList<GXDynamicPtr>& feeds() const;
    pf::Button* btnHello() const { return _btnHello; }
    CellUserHome* headerCell() const { return _headerCell; }
    int flag() const { return _flag; }
    pf::ActionSheet* openSheet() const { return _sheet; }
    pf::AlertView* openAlert() const { return _systemAlert; }
    GXAlertView* openRecommendAlert() const { return _alert; }

    // Fills the header row from the model (every time the row shows).
    void fillHeader(CellUserHome& cell) const;
    // The department and year line: "name ( year )", the name alone or " ( year )".
    static QString schoolLine(const QString& department, const QString& year);

    void loadUser();
    void configureUI();
    // Rebuilds the page's sections from the model (the messages tab asks after a greeting).
    Q_INVOKABLE void getSectionData() { configureUI(); }
    void reloadTableView();

    // The actions (GXUserDetailsViewControllerActions.cpp).
    void didMoreButtonClicked();
    void helloButtonClicked();
    void showAccuseActionSheet();
    void showDefriendAlert();
    void follow(bool recommend);
    void unfollow();
    void pullBlack();
    // The person's counts and follow read again from the record (after a blacklisting).
    void readCountsAgain();
    void startChat();

    // pf::AlertViewDelegate, pf::ActionSheetDelegate
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    // GXAlertViewDelegate: the recommendation question.
    void didClickDoneButton(GXAlertView* alert) override;
    void didClickCancelButton(GXAlertView* alert) override;

    // UserHomeDelegate
    void userHomeCellDidHeadClicked(CellUserHome* cell) override;
    void userHomeCellDidFanButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidFollowButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidPostButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidProfileButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidCircleButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidFollowingButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidChatButtonClicked(CellUserHome* cell) override;

    // DCDelegate
    void didClickCircle(const GXCircle& circle) override;
    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didClickMore(const QUrl& url) override;
    void didClickMore(const QUrl& url, const QString& title) override;
    void didGetImage(const GXDynamic& dynamic) override;
    void didClickPost(const QString& postId) override;
    void didClickAllComment(const QString& userCode) override;
    void didClickSubject(const QString& subjectId) override;
    void didClickActivity(const QString& activityId) override;
    // A tap on the photo at a position of the photo row's views.
    void didPhotoClicked(int index);

    // The list
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidScroll(pf::TableView* table) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void reloadButtonClicked(pf::Button* button) override;

private:
    void userArrived(const QVariant& data, const ServiceFailure& failure);
    void loadFeeds(const GXPageCursor& at, List::Done done);
    void showProgress();
    void hideProgress();
    void push(const QString& className, const QVariantMap& values);
    // The envelope's message of an accepted action or a refusal; the network toast for a failure
    // below the envelope.
    static void showActionOutcome(const QString& message, const ServiceFailure& failure);
    // The student follows the person now, or no longer: the button and the person's fan count
    // follow; false when the page showed that already.
    bool showFollowing(bool following);
    // A follow the student began or ended here: the own follow count, this page and every other
    // screen that shows it.
    void followChanged(bool following);

    QString _userCode;
    std::unique_ptr<GXUserDetailsModel> _userDetails;
    QPointer<List> _list;
    // The feed the user's information brought, for the list's first page; whether it ends paging.
    QList<GXDynamicPtr> _firstFeeds;
    bool _firstPageEnds = false;
    QPointer<pf::Button> _btnHello;
    QPointer<CellUserHome> _headerCell;
    int _flag = kMenuSheet;
    int _progressShown = 0;
    QPointer<pf::ActionSheet> _sheet;
    QPointer<pf::AlertView> _systemAlert;
    QPointer<GXAlertView> _alert;
};
