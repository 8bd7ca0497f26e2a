#pragma once

#include "feed/DynamicFeedView.h"

// The feed of events that concern the current user.
class DynamicMineView final : public DynamicFeedView {
    Q_OBJECT
public:
    using DynamicFeedView::DynamicFeedView;
    const QList<GXDynamicPtr>& arrMine() const { return items(); }
};
