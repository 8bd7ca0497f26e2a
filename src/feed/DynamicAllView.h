#pragma once

#include "feed/DynamicFeedView.h"

// A feed list of every kind of event, of the same design as the friends' and own lists.
class DynamicAllView final : public DynamicFeedView {
    Q_OBJECT
public:
    using DynamicFeedView::DynamicFeedView;
    const QList<GXDynamicPtr>& arrAll() const { return items(); }
};
