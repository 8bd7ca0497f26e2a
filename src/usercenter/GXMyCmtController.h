#pragma once

#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Label.h"
#include "usercenter/GXMyCmt.h"
#include "usercenter/UserCenterService.h"

#include <QList>
#include <QPointer>

#include <memory>

// The comments a user wrote on posts, activities and subjects, newest first: the current user's
// ("我的评论", 20 a page) or another user's ("Ta的评论", 10 a page). A row opens what was commented.
class GXMyCmtController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString usercode READ usercode WRITE setUsercode)
public:
    static constexpr int kOwnPageSize = 20;
    static constexpr int kOtherPageSize = 10;

    explicit GXMyCmtController(QObject* parent = nullptr);
    ~GXMyCmtController() override;

    QString usercode() const { return _usercode; }
    void setUsercode(const QString& code) { _usercode = code; }
    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labBlank() const { return _labBlank; }
    const QList<std::shared_ptr<GXMyCmt>>& arrCmt() const { return _arrCmt; }
    bool hasGetNilList() const { return _hasGetNilList; }

    void downloadWithAction(const QString& action, const QString& timestamp);
    void reloadTableViewDataSource();
    void reloadMore();
    void finishLoading();
    // Deletes one of the current user's post comments without asking.
    void didSelectDeleteMyComment(const std::shared_ptr<GXMyCmt>& comment);

    int numberOfSections(pf::TableView*) override { return int(_arrCmt.size()); }
    int numberOfRows(pf::TableView*, int) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 10; }
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool isOther() const { return !_usercode.isEmpty(); }
    void parseListData(const UserCenterService::CommentPage& page, const QString& action,
                       const QString& timestamp);
    void showProgress();
    void hideProgress();

    QString _usercode;
    QList<std::shared_ptr<GXMyCmt>> _arrCmt;
    bool _hasGetNilList = false;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labBlank;
    int _progressShown = 0;
};
