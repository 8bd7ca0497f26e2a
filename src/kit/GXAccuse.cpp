/*
 * Sends a report through the community service and turns the reply into a toast. The static entry
 * point forwards to one shared instance, and the reply handler captures nothing, so it does not
 * depend on the caller's lifetime.
 */
#include "kit/GXAccuse.h"

#include "kit/GXTipView.h"
#include "kit/KitService.h"

GXAccuse& GXAccuse::sharedAccuse() {
    static GXAccuse instance;
    return instance;
}

void GXAccuse::accuseWithType(qint32 type, qint32 obj, const QString& objID) {
    sharedAccuse().accuse(type, obj, objID);
}

void GXAccuse::accuse(qint32 type, qint32 obj, const QString& objID) {
    if (objID.isEmpty()) return;
    KitService::accuse(type, obj, objID, [](QString answer, const ServiceFailure& failure) {
        // The network case is tested before the general one, so that it gets its own message.
        if (failure.layer() == ServiceFailure::Layer::Network) {
            GXTipView::tipNetworkFail();
            return;
        }
        if (failure) {
            GXTipView::showWithTitle(QStringLiteral("您的举报未能提交，请重试。"));
            return;
        }
        if (answer == QLatin1String("1")) {
            GXTipView::showWithTitle(QStringLiteral("举报成功，我们将对该信息进行核实后予以处理。"));
        } else if (answer == QLatin1String("2")) {
            // An answer other than "1" or "2" shows nothing.
            GXTipView::showWithTitle(QStringLiteral("我们已收到您的举报，正在处理中。感谢支持！"));
        }
    });
}
