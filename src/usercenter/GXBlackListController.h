#pragma once

#include "chat/BlackListCell.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QPointer>

#include <optional>

class GXPullRefreshTableView;
class ServiceFailure;

namespace pf {
class Label;
}  // namespace pf

// "黑名单管理": the users the current user put on his blacklist. Each row takes its user off, or
// puts a user taken off back on, after a confirmation; the list is loaded again every time the
// screen is about to appear, so users taken off stay (switched) until the next visit.
class GXBlackListController final : public GXController,
                                    public GXPullRefreshTableViewDelegate,
                                    public BlackListCellDelegate,
                                    public pf::AlertViewDelegate {
    Q_OBJECT
public:
    explicit GXBlackListController(QObject* parent = nullptr);
    ~GXBlackListController() override;

    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labBlank() const { return _labBlank; }
    const QList<GXUserSocial>& arrUser() const { return _arrUser; }
    // The user of the open confirmation, if any.
    const std::optional<GXUserSocial>& user() const { return _user; }
    pf::AlertView* alert() const { return _alert; }

    void downloadList();
    void configUI();
    void showDefriendAlert(const GXUserSocial& user);
    void defriend(const GXUserSocial& user);
    void navigateToUserDetail(const QString& code);
    void finishLoading();

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;

    void blackListCellDidDefriendButtonClicked(BlackListCell* cell) override;
    void onHeadClicked(const QString& userCode) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showProgress();
    void hideProgress();

    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labBlank;
    QList<GXUserSocial> _arrUser;
    std::optional<GXUserSocial> _user;
    QPointer<pf::AlertView> _alert;
    int _progressShown = 0;
};
