#pragma once

#include "kit/GXPullRefreshTableView.h"
#include "kit/GXRefreshTable.h"
#include "people/FindPersonService.h"
#include "platform/View.h"

#include <QList>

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
class GXDarenView final : public pf::View {
    Q_OBJECT
public:
    using Person = std::shared_ptr<GXUserDarenModel>;
    using Rows = QList<Person>;
    using List = GXRefreshTable<Person>;
    static constexpr char kCacheKey[] = "darenList";
    static constexpr int kCachedRows = 20;

    explicit GXDarenView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXDarenView() override;

    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list->tableView(); }
    const Rows& darenArray() const { return _list->rows(); }
    bool isRequestRunning() const { return _list->isLoading(); }
    // Not owned.
    void setDelegate(GXDarenViewDelegate* delegate) { _delegate = delegate; }

    // Fills an empty view: the cached rows, then a request. Nothing while rows are shown.
    void loadData();
    void downloadDaren();
    void loadLocalData();
    void saveLocally();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    List* _list;
    GXDarenViewDelegate* _delegate = nullptr;
};
