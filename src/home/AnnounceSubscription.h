#pragma once

#include "home/AnnounceItem.h"
#include "home/SubscribedSource.h"

// One subscribed announcement source and its list, which holds the announcements loaded so far.
class AnnounceSubscription final : public SubscribedSource<AnnounceItem> {
public:
    using SubscribedSource::SubscribedSource;
};
