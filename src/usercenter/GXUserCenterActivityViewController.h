#pragma once

#include "activityrows/GXActivityListModel.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "usercenter/CellActivityReommend.h"
#include "usercenter/UserCenterService.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class ServiceFailure;

// "我的活动": the activities the current user joined, newest first, 20 a page. A user who joined
// none sees one card with the recommended activities instead.
class GXUserCenterActivityViewController final : public GXController {
    Q_OBJECT
    Q_PROPERTY(QString userCode READ userCode WRITE setUserCode)
public:
    static constexpr int kPageSize = 20;
    static constexpr int kRecommendTag = 5550;

    explicit GXUserCenterActivityViewController(QObject* parent = nullptr);
    ~GXUserCenterActivityViewController() override;

    QString userCode() const { return _userCode; }
    void setUserCode(const QString& code) { _userCode = code; }

    // A row: an activity joined, or the recommendation card of a user who joined none.
    struct Row {
        bool card = false;
        GXActivityListModel activity;
    };
    using List = GXPagedList<Row>;

    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    QList<GXActivityListModel> arrActivity() const;
    const QList<GXActivityListModel>& arrRecommend() const { return _arrRecommend; }
    CellActivityReommend* cellRecommend() const { return _cellRecommend; }
    // The recommended posters asked for so far, by index.
    const QSet<int>& recommendDownloads() const { return _downloads; }

    void loadDataFromServerWithAction(const QString& pageType);
    void refreshActivity();
    void reloadMore();
    CellActivityReommend* cellForRecommend();
    void configureRecommendCell();
    void didRecommendItemTapped(int index);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool showsRecommendation() const;
    void place(QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor);
    void pageAnswered();
    pf::TableViewCell* makeCell(pf::TableView* table, const Row& row);
    void downLoadRecommendActivityImages(int index);
    void openActivity(const QString& activityId, bool emptyFirst);

    QString _userCode;
    QPointer<List> _list;
    QPointer<CellActivityReommend> _cellRecommend;
    QList<GXActivityListModel> _arrRecommend;
    QSet<int> _downloads;
    QObject* _downloadContext = nullptr;
};
