#pragma once

#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "people/FindPersonService.h"
#include "platform/View.h"
#include "services/PendingCall.h"

#include <QList>
#include <QPointer>

#include <memory>

class GXUserDarenModel;

// Who hears of a tap on a ranking row.
class GXDarenViewDelegate {
public:
    virtual ~GXDarenViewDelegate() = default;
    virtual void didClickDarenCell(const QString& codeUser) = 0;
};

// The talent ranking as a list that can sit in any screen. It shows the first 20 rows of the last
// ranking (kept in user defaults under "darenList") at once, then asks the server; a pull-down asks
// again. At most one request runs at a time; it goes with the view.
class GXDarenView final : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    using Rows = QList<std::shared_ptr<GXUserDarenModel>>;
    static constexpr char kCacheKey[] = "darenList";
    static constexpr int kCachedRows = 20;

    explicit GXDarenView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXDarenView() override;

    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    const Rows& darenArray() const { return _darenArray; }
    bool isRequestRunning() const { return _request.isRunning(); }
    // Not owned.
    void setDelegate(GXDarenViewDelegate* delegate) { _delegate = delegate; }

    // Fills an empty view: the cached rows, then a request. Nothing while rows are shown.
    void loadData();
    void downloadDaren();
    void loadLocalData();
    void saveLocally();
    void finishLoading();

    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    void rankingArrived(const Rows& rows, const ServiceFailure& failure);

    QPointer<GXPullRefreshTableView> _dataTable;
    Rows _darenArray;
    PendingCall _request;
    bool _progressShown = false;
    GXDarenViewDelegate* _delegate = nullptr;
};
