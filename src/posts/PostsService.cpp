#include "posts/PostsService.h"

#include "services/GXServiceURLs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPosts, "campus.posts")

void PostsService::imageList(const QObject* owner, const QString& module, const QString& objid,
                             CommunityCall::Done<OImage::List> done) {
    CommunityRequest request{QUrl(GXServiceURLs::imageViewImageList())};
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("module"), module).field(QStringLiteral("id"), objid);
    CommunityCall::send<OImage::List>(
        owner, request, &OImage::imagesFromEnvelope,
        [done = std::move(done)](OImage::List images, const ServiceFailure& failure) {
            if (failure) qCInfo(lcPosts) << "image list" << qPrintable(failure.description());
            done(std::move(images), failure);
        });
}

bool PostsService::isTransportFailure(const ServiceFailure& failure) {
    return failure.layer() == ServiceFailure::Layer::Network ||
           failure.layer() == ServiceFailure::Layer::HTTPStatus;
}
