#pragma once

#include "posts/OImage.h"
#include "services/CommunityCall.h"

#include <QObject>
#include <QString>

// The community requests of this folder, typed. Every call is tied to its owner: when the owner
// goes first the request is cancelled and `done` never runs.
class PostsService final {
public:
    // The pictures of an object: module "post" or "activity", objid its id. A reply without a
    // picture list gives an empty list.
    static void imageList(const QObject* owner, const QString& module, const QString& objid,
                          CommunityCall::Done<OImage::List> done);
    // A transport failure (no reply or a failing HTTP status): the network toast.
    static bool isTransportFailure(const ServiceFailure& failure);
};
