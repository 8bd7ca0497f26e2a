#include "kit/GXAccuse.h"

#include "kit/GXTipView.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QVariantMap>

GXAccuse& GXAccuse::sharedAccuse() {
    static GXAccuse instance;
    return instance;
}

void GXAccuse::accuseWithType(qint32 type, qint32 obj, const QString& objID) {
    sharedAccuse().accuse(type, obj, objID);
}

void GXAccuse::accuse(qint32 type, qint32 obj, const QString& objID) {
    if (objID.isEmpty()) return;
    auto request = GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::accuseAccusing()), QVariantMap{});
    request->setPostValue(QString::number(obj), QStringLiteral("item"));
    request->setPostValue(QString::number(type), QStringLiteral("type"));
    request->setPostValue(objID, QStringLiteral("id"));
    request->setCompletionBlock([](GXHTTPRequest& r) {
        const auto envelope = r.envelope();
        if (!envelope || !envelope->state()) {
            GXTipView::showWithTitle(QStringLiteral("您的举报未能提交，请重试。"));
            return;
        }
        const QString answer = envelope->data().toString();
        if (answer == QLatin1String("1")) {
            GXTipView::showWithTitle(QStringLiteral("举报成功，我们将对该信息进行核实后予以处理。"));
        } else if (answer == QLatin1String("2")) {
            GXTipView::showWithTitle(QStringLiteral("我们已收到您的举报，正在处理中。感谢支持！"));
        }
    });
    request->setFailedBlock([](GXHTTPRequest&) { GXTipView::tipNetworkFail(); });
    request->startAsynchronous();
}
