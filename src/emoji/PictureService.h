#pragma once

#include "emoji/OImage.h"
#include "services/CommunityCall.h"

#include <QString>

// The picture list of an object, typed. The call is tied to its owner: when the owner goes first
// the request is cancelled and `done` never runs.
class PictureService final {
public:
    // The pictures of an object: module "post" or "activity", objid its id. A reply without a
    // picture list gives an empty list.
    static void imageList(const QObject* owner, const QString& module, const QString& objid,
                          CommunityCall::Done<OImage::List> done);
};
