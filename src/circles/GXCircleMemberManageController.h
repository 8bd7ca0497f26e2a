#pragma once

#include "circles/GXCircleDetailModel.h"
#include "circles/GXCircleManageLists.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Button.h"
#include "platform/TapGestureRecognizer.h"

#include <QPointer>
#include <QString>

#include <memory>

class ServiceFailure;

// Member management of a circle for its owner and vice-owners: three tabs (members, blacklist,
// muted), each a paged list with its own search, and under an open row the operations the
// viewer's role allows (mute, blacklist, appoint or remove a vice-owner). A load or search lands
// only in the tab and mode it was sent for; an operation's reply finds its member by user code.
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
    GXPullRefreshTableView* table() const { return _table; }
    GXSearchBar* searchBar() const { return _searchBar; }
    pf::AlertView* openAlert() const { return _alert; }

    void setIndex(int tab);
    void loadData(const QString& url = {});
    void searchButtonClick(const QString& url = {});
    void reloadMore();
    // The operation bar's buttons for a row: confirmation first.
    void operationButtonClick(Kind kind, int row);
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    double heightForFooter(pf::TableView* tableView, int section) override;
    pf::View* viewForFooter(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;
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
    void pageArrived(const GXCircleManageLists::Token& token, bool firstPage, bool search,
                     const GXCircleManageLists::Page& page, const ServiceFailure& failure);
    void doneLoadingMore();
    void showProgress();
    void hideProgress();
    int viewerState() const;
    bool isSelf(const GXCircleMemberModel& member) const;
    void openUserPage(const GXCircleMemberModel& member);

    QString _circleId;
    std::shared_ptr<GXCircleDetailModel> _detailModel;
    GXCircleManageLists _lists;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<GXSearchBar> _searchBar;
    QPointer<pf::View> _indicator;
    QList<QPointer<pf::Button>> _tabButtons;
    QPointer<pf::AlertView> _alert;
    // The confirmation that is open: its kind, member code and where the member was shown.
    Kind _pendingKind = Kind::Shutup;
    QString _pendingCode;
    GXCircleManageLists::Token _pendingWhere;
    int _progressShown = 0;
    double _scrollOffset = 0;
    QPointer<pf::TapGestureRecognizer> _keyboardTap;
};
