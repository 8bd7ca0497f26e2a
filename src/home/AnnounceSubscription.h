#pragma once

#include "home/GXPage.h"

#include <memory>

class AnnouncementTAnnouncement;
class AnnouncementTSubscribeSource;

// One subscribed announcement source with the announcements loaded so far.
class AnnounceSubscription final : public GXPage<std::shared_ptr<AnnouncementTAnnouncement>> {
public:
    explicit AnnounceSubscription(std::shared_ptr<AnnouncementTSubscribeSource> source)
        : _source(std::move(source)) {}
    const std::shared_ptr<AnnouncementTSubscribeSource>& subscribeSource() const { return _source; }

private:
    std::shared_ptr<AnnouncementTSubscribeSource> _source;
};
