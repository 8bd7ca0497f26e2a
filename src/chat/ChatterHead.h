#pragma once

#include "chat/Chatter.h"
#include "platform/Image.h"

// A partner's avatar as the chat rows and bubbles show it: the picture from the chat file cache,
// else the default head of the partner's sex.
inline pf::Image chatterHead(const Chatter& chatter) {
    const QImage photo = chatter.getHeadIcon();
    return photo.isNull() ? pf::Image::named(chatter.defaultHead()) : pf::Image(photo);
}
