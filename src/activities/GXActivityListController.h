#pragma once

#include "activityrows/GXActivityListModel.h"
#include "kit/GXPagedList.h"
#include "posters/MainAd.h"
#include "posters/MainAdDelegate.h"
#include "router/GXObjectJumpController.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include "posters/MainAdCell.h"
class ServiceFailure;

// The campus activities, optionally of one type, under a carousel of posters: pull down for the
// first page again, scroll to the end for the next page the service named. A row opens the
// activity's detail; a poster opens its link.
class GXActivityListController final : public GXObjectJumpController, public MainAdDelegate {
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

    using List = GXPagedList<GXActivityListModel>;

    const QList<GXActivityListModel>& arrActivities() const;
    const MainAdList& arrAd() const { return _arrAd; }
    // Where the service said the next page is (the list keeps it); empty after its last page.
    QString nextPageURL() const;
    List* list() const { return _list; }
    GXPullRefreshTableView* table() const { return _list ? _list->tableView() : nullptr; }
    MainAdCell* cellAd() const { return _cellAd; }
    const QList<QPair<QString, QString>>& activityTypes() const { return _types; }
    // The title: "校园活动" without a type, else the type's name.
    QString listTitle() const;

    // Loading: the first page again ("pre") or the next page the service named ("more").
    void loadFirstPage();
    void loadNextPage();
    // Opens the activity of a row and counts the view.
    void openActivity(const GXActivityListModel& activity);

    // A poster was tapped.
    void adSquareViewDidClicked(MainAdView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void load(const GXPageCursor& cursor, List::Done done);
    void showPosters();
    // The poster carousel, as wide as the content; not in the table until posters come.
    MainAdCell* makePosterCell();

    QString _currentAcType;
    QString _currentAcTypeName;
    MainAdList _arrAd;
    QList<QPair<QString, QString>> _types;
    QPointer<List> _list;
    QPointer<MainAdCell> _cellAd;
};
