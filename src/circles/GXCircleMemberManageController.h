#pragma once

#include "circlemodels/GXCircleDetailModel.h"
#include "circlemodels/GXCircleManageLists.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Button.h"
#include "platform/TapGestureRecognizer.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

class ServiceFailure;

// Member management of a circle for its owner and vice-owners: three tabs (members, blacklist,
// muted), each a paged list with its own search, and under an open row the operations the
// viewer's role allows (mute, blacklist, appoint or remove a vice-owner). One paged list holds a
// feed per tab and mode, so a load or search lands only in the tab and mode it was sent for; an
// operation's reply finds its member by user code.
class GXCircleMemberManageController : public GXController,
                                       public GXPullRefreshTableViewDelegate,
                                       public GXSearchBarDelegate,
                                       public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    // For openers by name: the viewer's circle (a shared GXCircleDetailModel).
    Q_PROPERTY(QVariant detailModel READ detailModelValue WRITE setDetailModelValue)
public:
    using Kind = GXCircleManageLists::Kind;
    using Member = std::shared_ptr<GXCircleMemberModel>;
    using List = GXPagedList<Member>;

    explicit GXCircleMemberManageController(QObject* parent = nullptr);
    ~GXCircleMemberManageController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }
    void setDetailModel(const std::shared_ptr<GXCircleDetailModel>& model) { _detailModel = model; }
    const std::shared_ptr<GXCircleDetailModel>& detailModel() const { return _detailModel; }
    QVariant detailModelValue() const { return QVariant::fromValue(_detailModel); }
    void setDetailModelValue(const QVariant& value) {
        _detailModel = value.value<std::shared_ptr<GXCircleDetailModel>>();
    }

    const GXCircleManageLists& lists() const { return _lists; }
    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    GXSearchBar* searchBar() const { return _searchBar; }
    pf::AlertView* openAlert() const { return _alert; }

    void setIndex(int tab);
    // The first page of the tab's members, or of its search results.
    void loadData();
    void searchButtonClick();
    // The operation bar's buttons for a row: confirmation first.
    void operationButtonClick(Kind kind, int row);
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    double heightForFooter(pf::TableView* tableView, int section) override;
    pf::View* viewForFooter(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    // Scrolling ends the search keyboard; moving back up closes an open row whose bar lies below
    // the visible part.
    void pullRefreshTableViewDidScroll(pf::TableView* table) override;
    // The list's tap that ends the search keyboard; it only begins while the field is editing, so
    // that rows stay tappable otherwise.
    pf::TapGestureRecognizer* keyboardTap() const { return _keyboardTap; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadPage(const GXPageCursor& at, List::Done done);
    // The words of the refusal of the shown feed's first page; empty when it was answered.
    QString refusalShown() const;
    // Shows the feed of the tab and mode and its footer.
    void showShownFeed();
    Member shownAt(int row) const { return _list && _list->hasRow(row) ? _list->rowAt(row) : nullptr; }
    void showProgress();
    void hideProgress();
    int viewerState() const;
    bool isSelf(const GXCircleMemberModel& member) const;
    void openUserPage(const GXCircleMemberModel& member);

    QString _circleId;
    std::shared_ptr<GXCircleDetailModel> _detailModel;
    GXCircleManageLists _lists;
    // Per feed, the words its last first page was refused with (empty: answered).
    QMap<int, QString> _refusals;
    QPointer<List> _list;
    QPointer<GXSearchBar> _searchBar;
    QPointer<pf::View> _indicator;
    QList<QPointer<pf::Button>> _tabButtons;
    QPointer<pf::AlertView> _alert;
    // The confirmation that is open: its kind, member code and where the member was shown.
    Kind _pendingKind = Kind::Shutup;
    QString _pendingCode;
    GXCircleManageLists::Where _pendingWhere;
    int _progressShown = 0;
    double _scrollOffset = 0;
    QPointer<pf::TapGestureRecognizer> _keyboardTap;
};
