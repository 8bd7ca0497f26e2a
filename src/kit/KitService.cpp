/*
 * Builds the community requests and hands them to CommunityCall, which gets a null owner in all
 * three cases. A report and the binding check pass a decoder that turns the reply envelope into
 * the result type, and `done` is moved along with it. The poster hit uses the plain start and has
 * no result to decode.
 */
#include "kit/KitService.h"

#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"

namespace {

std::optional<KitService::Binding> bindingFrom(const WQJSON& envelope) {
    const QVariantMap data = envelope.data().toMap();
    KitService::Binding binding;
    // A number 1 and the text "1" both count as bound; a missing or non-numeric value converts to
    // 0 and gives false.
    binding.bound = WQValueForKey(data, QStringLiteral("dova")).toInt() == 1;
    const QVariantMap info = data.value(QStringLiteral("dovaInfo")).toMap();
    // Tested first so that an absent number stays nullopt and can be told apart from an empty one.
    if (WQValueForKey(info, QStringLiteral("idsNo")).isValid()) {
        binding.idsNo = WQStringForKey(info, QStringLiteral("idsNo"));
    }
    return binding;
}

}  // namespace

void KitService::accuse(qint32 type, qint32 item, const QString& objectId, Done<QString> done) {
    CommunityRequest request{QUrl(GXServiceURLs::accuseAccusing()), RequestEffect::Change};
    request.form = true;
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("item"), QString::number(item))
        .field(QStringLiteral("type"), QString::number(type))
        .field(QStringLiteral("id"), objectId);
    CommunityCall::send<QString>(
        nullptr, request,
        [](const WQJSON& envelope) { return std::optional<QString>(envelope.data().toString()); },
        std::move(done));
}

void KitService::checkBinding(Done<Binding> done) {
    CommunityRequest request{QUrl(GXServiceURLs::postBoundList()), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    CommunityCall::send<Binding>(nullptr, request, &bindingFrom, std::move(done));
}

void KitService::hitPoster(const QString& source, const QString& objectId) {
    CommunityRequest request{QUrl(GXServiceURLs::bestHitPosterToURL()), RequestEffect::Change};
    request.form = true;
    request.field(QStringLiteral("source"), source).field(QStringLiteral("idObject"), objectId);
    // The callback is empty on purpose: success and failure are both dropped.
    CommunityCall::start(nullptr, request, [](const WQJSON*, const ServiceFailure&) {});
}
