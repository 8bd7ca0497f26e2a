#pragma once

#include "home/SubscribedSource.h"

class NewsTNews;
class NewsTSubscribeSource;

// One subscribed news source and its list (newest first; the last item is where load-more
// continues).
class NewsSubscription final : public SubscribedSource<NewsTSubscribeSource, NewsTNews> {
public:
    using SubscribedSource::SubscribedSource;
};
