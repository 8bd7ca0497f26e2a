#pragma once

#include "activities/GXActivityListModel.h"
#include "home/MainAd.h"
#include "home/MainAdDelegate.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "router/GXObjectJumpController.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include "home/MainAdCell.h"
class ServiceFailure;

// The campus activities, optionally of one type, under a carousel of posters: pull down for the
// first page again, scroll to the end for the next page the service named. A row opens the
// activity's detail; a poster opens its link.
class GXActivityListController final : public GXObjectJumpController,
                                       public GXPullRefreshTableViewDelegate,
                                       public MainAdDelegate {
    Q_OBJECT
    Q_PROPERTY(QString currentAcType READ currentAcType WRITE setCurrentAcType)
    Q_PROPERTY(QString currentAcTypeName READ currentAcTypeName WRITE setCurrentAcTypeName)
public:
    explicit GXActivityListController(QObject* parent = nullptr);
    ~GXActivityListController() override;

    QString currentAcType() const { return _currentAcType; }
    void setCurrentAcType(const QString& currentAcType) { _currentAcType = currentAcType; }
    QString currentAcTypeName() const { return _currentAcTypeName; }
    void setCurrentAcTypeName(const QString& currentAcTypeName) { _currentAcTypeName = currentAcTypeName; }

    const QList<GXActivityListModel>& arrActivities() const { return _arrActivities; }
    const MainAdList& arrAd() const { return _arrAd; }
    QString nextPageURL() const { return _nextPageURL; }
    GXPullRefreshTableView* table() const { return _table; }
    MainAdCell* cellAd() const { return _cellAd; }
    const QList<QPair<QString, QString>>& activityTypes() const { return _types; }
    // The title: "校园活动" without a type, else the type's name.
    QString listTitle() const;

    // Loading: the first page again ("pre") or the next page ("more").
    void loadFirstPage();
    void loadNextPage();

    // The list.
    int numberOfSections(pf::TableView* tableView) override { return 2; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

    // A poster was tapped.
    void adSquareViewDidClicked(MainAdView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void load(bool more);
    void finishLoading();
    void showProgress();
    void hideProgress();

    QString _currentAcType;
    QString _currentAcTypeName;
    QList<GXActivityListModel> _arrActivities;
    MainAdList _arrAd;
    QString _nextPageURL;
    QList<QPair<QString, QString>> _types;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<MainAdCell> _cellAd;
    int _progressShown = 0;
};
