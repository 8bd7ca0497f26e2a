#pragma once

#include "kit/GXController.h"
#include "kit/GXRefreshTable.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "userrows/BlackListCell.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QPointer>

#include <optional>

class ServiceFailure;

// "黑名单管理": the users the current user put on his blacklist. Each row takes its user off, or
// puts a user taken off back on, after a confirmation; the list is loaded again every time the
// screen is about to appear, so users taken off stay (switched) until the next visit.
class GXBlackListController final : public GXController,
                                    public BlackListCellDelegate,
                                    public pf::AlertViewDelegate {
    Q_OBJECT
public:
    explicit GXBlackListController(QObject* parent = nullptr);
    ~GXBlackListController() override;

    using List = GXRefreshTable<GXUserSocial>;
    // The whole list in one answer, loaded again by a pull-down.
    List* list() const { return _list; }
    // The user of the open confirmation, if any.
    const std::optional<GXUserSocial>& user() const { return _user; }
    pf::AlertView* alert() const { return _alert; }

    void showDefriendAlert(const GXUserSocial& user);
    void defriend(const GXUserSocial& user);
    void navigateToUserDetail(const QString& code);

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
    pf::TableViewCell* makeCell(pf::TableView* table, const GXUserSocial& user, int row);

    QPointer<List> _list;
    std::optional<GXUserSocial> _user;
    QPointer<pf::AlertView> _alert;
    int _progressShown = 0;
};
