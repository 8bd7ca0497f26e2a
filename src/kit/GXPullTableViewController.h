/*
 * Declares a controller that is itself the delegate of the one list it creates in loadView(), so
 * subclasses supply rows and loading by overriding the delegate methods.
 */
#pragma once

#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"

#include <QPointer>

// A screen whose content is one pull-to-refresh list under the bar.
class GXPullTableViewController : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    explicit GXPullTableViewController(QObject* parent = nullptr) : GXController(parent) {}
    ~GXPullTableViewController() override;

    GXPullRefreshTableView* table() const { return _table; }
    void reloadTable();

protected:
    void loadView() override;

private:
    // Null before loadView() and again once the list is destroyed, so callers of table() must
    // expect null.
    QPointer<GXPullRefreshTableView> _table;
};
