#pragma once

#include "home/NewsItem.h"
#include "home/SubscribedSource.h"

// One subscribed news source and its list (newest first; the last item is where load-more
// continues).
class NewsSubscription final : public SubscribedSource<NewsItem> {
public:
    using SubscribedSource::SubscribedSource;
};
