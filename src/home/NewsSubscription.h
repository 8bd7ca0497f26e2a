#pragma once

#include "home/GXPage.h"

#include <memory>

class NewsTNews;
class NewsTSubscribeSource;

// One subscribed news source with the items loaded so far (newest first; the last is where
// load-more continues).
class NewsSubscription final : public GXPage<std::shared_ptr<NewsTNews>> {
public:
    explicit NewsSubscription(std::shared_ptr<NewsTSubscribeSource> source) : _source(std::move(source)) {}
    const std::shared_ptr<NewsTSubscribeSource>& subscribeSource() const { return _source; }

private:
    std::shared_ptr<NewsTSubscribeSource> _source;
};
