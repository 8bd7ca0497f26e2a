/*
 * Gives the shared feed list its own type and an accessor for its rows.
 */
#pragma once

#include "feed/DynamicFeedView.h"

// The friends' feed.
class DynamicFriendsView final : public DynamicFeedView {
    Q_OBJECT
public:
    using DynamicFeedView::DynamicFeedView;
    const QList<GXDynamicPtr>& arrFriend() const { return items(); }
};
