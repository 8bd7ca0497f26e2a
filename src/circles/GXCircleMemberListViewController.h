#pragma once

#include "circles/GXCircleMemberRoster.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"

#include <QPointer>
#include <QString>

#include <memory>

class ServiceFailure;

// The members of one circle in one of three modes: the plain list (or the members online now), the
// manager list (expand a member to mute or blacklist them) and the circle's blacklist. Every
// operation finds its member again by user code when its reply comes, so rows that moved in the
// meantime never take another member's result. The members page as the server names the pages;
// this screen lays the table out (a member per section, the open member's bar under it).
class GXCircleMemberListViewController : public GXController,
                                         public GXPullRefreshTableViewDelegate,
                                         public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    Q_PROPERTY(int listType READ listType WRITE setListType)
    Q_PROPERTY(bool isOnline READ isOnline WRITE setIsOnline)
    Q_PROPERTY(bool isFuManager READ isFuManager WRITE setIsFuManager)
public:
    using Member = std::shared_ptr<GXCircleMemberModel>;
    using List = GXPagedList<Member>;

    static constexpr int kNoSection = 2147483647;

    explicit GXCircleMemberListViewController(QObject* parent = nullptr);
    ~GXCircleMemberListViewController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }
    int listType() const { return _listType; }
    void setListType(int type) { _listType = type; }
    bool isOnline() const { return _isOnline; }
    void setIsOnline(bool online) { _isOnline = online; }
    bool isFuManager() const { return _isFuManager; }
    void setIsFuManager(bool vice) { _isFuManager = vice; }

    List* list() const { return _list; }
    const QList<Member>& members() const;
    // The member with this user code now, or null when it left the list.
    Member memberWithCode(const QString& code) const;
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    int selectedIndex() const { return _selectedIndex; }
    pf::AlertView* openAlert() const { return _alert; }

    // The first page again, replacing the members.
    void loadFirstPage();
    // The manager list behind a blacklist screen loads again when it shows next.
    void resetShouldLoadManagerList() { _shouldReloadManagerList = true; }
    bool shouldReloadManagerList() const { return _shouldReloadManagerList; }

    // The row actions, each for the member of a section.
    void shutupButtonClick(int section);
    void blackButtonClick(int section);
    void didIgnoreButtonTouched(int section);
    void didUnignoreButtonTouched(int section);
    void didChatButtonTouched(int section);
    void didBlackListButtonTouched();
    void openUserPage(int section);
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override { return 70; }
    double heightForHeader(pf::TableView* tableView, int section) override { return section == 0 ? 8 : 0; }
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    double heightForFooter(pf::TableView* tableView, int section) override;
    pf::View* viewForFooter(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

signals:
    // A member was taken off the blacklist here (a manager list behind reloads when shown next).
    void memberUnblacked();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    enum class Pending { None, Shutup, Black, Ignore };
    void showProgress();
    void hideProgress();
    std::shared_ptr<GXCircleMemberModel> memberAt(int section) const;
    bool isSelf(const GXCircleMemberModel& member) const;
    bool mayActOn(int section) const;
    void sendBlack(const QString& code, bool black, bool fromBlacklist);
    void askBlack(int section, int tag, const QString& confirm);

    QString _circleId;
    int _listType = 0;
    bool _isOnline = false;
    bool _isFuManager = false;
    bool _shouldReloadManagerList = false;
    QPointer<List> _list;
    // The member count of the page being placed.
    int _pageCount = 0;
    int _selectedIndex = 0;
    // The member whose confirmation is open, by code.
    QString _pendingCode;
    Pending _pending = Pending::None;
    QPointer<pf::AlertView> _alert;
    int _progressShown = 0;
};
