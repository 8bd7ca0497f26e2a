#pragma once

#include <QDateTime>

#include <optional>

class RefreshTableHeaderView;

// The owner of a pull-down refresh header: it starts loading when told and says whether it is
// loading. Every operation is optional; an owner that does not answer is never told of a trigger
// and counts as not loading.
class RefreshTableHeaderDelegate {
public:
    virtual ~RefreshTableHeaderDelegate() = default;
    // The user released the list past the threshold: start loading.
    virtual void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView* view) {}
    virtual bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView* view) { return false; }
    // The time to show as the last refresh; none leaves the line empty.
    virtual std::optional<QDateTime> refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView* view) {
        return std::nullopt;
    }
};
