#pragma once

#include "home/SubscribedSource.h"

class AnnouncementTAnnouncement;
class AnnouncementTSubscribeSource;

// One subscribed announcement source and its list, which holds the announcements loaded so far.
class AnnounceSubscription final
    : public SubscribedSource<AnnouncementTSubscribeSource, AnnouncementTAnnouncement> {
public:
    using SubscribedSource::SubscribedSource;
};
