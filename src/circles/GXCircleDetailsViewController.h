#pragma once

#include "circles/GXCircleDetailModel.h"
#include "circles/GXCirclePostLists.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"

#include <QPointer>
#include <QString>

#include <memory>

class ServiceFailure;

// A circle's page: the header (name, description, owner, member count), then the circle's posts
// in three orders with the sticky posts on top. The page owns its detail model and lends it to the
// screens it opens.
class GXCircleDetailsViewController : public GXController,
                                      public GXPullRefreshTableViewDelegate,
                                      public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(QString objectid READ objectid WRITE setObjectid)
public:
    using Order = GXCirclePostLists::Order;

    explicit GXCircleDetailsViewController(QObject* parent = nullptr);
    ~GXCircleDetailsViewController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& circleId) { _circleId = circleId; }
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }
    QString objectid() const { return _objectid; }
    void setObjectid(const QString& objectid) { _objectid = objectid; }

    const std::shared_ptr<GXCircleDetailModel>& modelDetails() const { return _model; }
    const GXCirclePostLists& postLists() const { return _lists; }
    GXPullRefreshTableView* table() const { return _table; }
    // The detail reply was accepted (the list is shown).
    bool detailLoaded() const { return _detailLoaded; }

    void loadCircleDetailsFromServer();
    void refreshPosts();
    // A post was written into this circle from the post composer: the posts load again.
    Q_INVOKABLE void postAdded();
    void refreshData();
    void loadMorePosts();
    void selectOrder(Order order);
    // The join button's tap: a toast when the user may not join, else the join or apply question.
    void join();
    // The join request; on success the model turns member and the participation notice goes out.
    void joinRequest();
    // The open join or apply question, while it is up.
    pf::AlertView* joinAlert() const { return _joinAlert; }
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    int numberOfSections(pf::TableView* tableView) override { return 2; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress();
    void hideProgress();
    void finishLoading();
    void postsArrived(Order order, int token, bool firstPage, const GXCirclePostPage& page,
                      const ServiceFailure& failure);

    QString _circleId;
    QString _source;
    QString _objectid;
    std::shared_ptr<GXCircleDetailModel> _model = std::make_shared<GXCircleDetailModel>();
    GXCirclePostLists _lists;
    GXPullRefreshTableView* _table = nullptr;
    bool _detailLoaded = false;
    QPointer<pf::AlertView> _joinAlert;
    bool _joinAlertApplies = false;
    int _progressShown = 0;
};
