/*
 * Asks for an object's picture list as a read request, has OImage::imagesFromEnvelope() turn the
 * reply into pictures, and logs a failure before handing it on, so the caller's callback still
 * receives both the list and the failure.
 */
#include "emoji/PictureService.h"

#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPictures, "campus.posts")

void PictureService::imageList(const QObject* owner, const QString& module, const QString& objid,
                               CommunityCall::Done<OImage::List> done) {
    CommunityRequest request{QUrl(GXServiceURLs::imageViewImageList()), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("module"), module).field(QStringLiteral("id"), objid);
    CommunityCall::send<OImage::List>(
        owner, request, &OImage::imagesFromEnvelope,
        [done = std::move(done)](OImage::List images, const ServiceFailure& failure) {
            if (failure) qCInfo(lcPictures) << "image list" << qPrintable(failure.description());
            done(std::move(images), failure);
        });
}
