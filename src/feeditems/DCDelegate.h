#pragma once

#include "feeditems/GXCircle.h"
#include "users/GXUser.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

class GXDynamic;

// What feed cells ask of whichever screen owns their list. Every method is optional: a sender
// with no delegate, or a delegate that does not override a method, does nothing.
class DCDelegate {
public:
    virtual ~DCDelegate() = default;
    virtual void didClickCircle(const GXCircle& circle) {}
    virtual void didClickUser(const GXUser& user) {}
    virtual void didTapPosterOf(const QString& objectId, const QString& module) {}
    virtual void didTapPosterOf(const QString& objectId, const QString& module, int index) {}
    virtual void didClickMore(const QUrl& url) {}
    virtual void didClickMore(const QUrl& url, const QString& title) {}
    // The item's picture is now in the file cache: redraw.
    virtual void didGetImage(const GXDynamic& dynamic) {}
    virtual void didClickLocation(double latitude, double longitude) {}
    virtual void didClickLink(const QString& link) {}
    virtual void didClickVideo(const QString& video) {}
    virtual void didClickPost(const QString& postId) {}
    virtual void didClickAllComment(const QString& userCode) {}
    virtual void didClickSubject(const QString& subjectId) {}
    virtual void didClickActivity(const QString& activityId) {}
};
