#include "chat/Chatter.h"

#include "platform/NotificationCenter.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QColor>
#include <QUrl>

namespace {

// The default avatars: one per sex, drawn once.
QImage defaultHead(bool female) {
    static const QImage male = [] {
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(QColor(0x9e, 0xc8, 0xe8));
        return image;
    }();
    static const QImage woman = [] {
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(QColor(0xf2, 0xb8, 0xc6));
        return image;
    }();
    return female ? woman : male;
}

}  // namespace

Chatter::~Chatter() { clearRequest(); }

QImage Chatter::getHeadIcon() const {
    if (!f_iconUrl.isEmpty()) {
        const QUrl url(f_iconUrl);
        if (GXFileManager::isChatFileExist(url)) {
            const QImage image(GXFileManager::chatFilePathForURL(url));
            if (!image.isNull()) return image;
        }
    }
    return defaultHead(f_gender.toInt() == 2);
}

void Chatter::downloadBasicInfo() {
    if (flag != 0 || f_id.isEmpty()) return;
    clearRequest();
    _request = GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::findPersonUserInfo()), {{"codeUser", f_id}});
    // The request lives in this object and is cancelled with it, so the blocks never outlive it.
    _request->setCompletionBlock([this](GXHTTPRequest& request) {
        const auto json = WQJSON::wqjsonFromData(request.responseData());
        _request.reset();
        if (!json || !json->state()) return;
        const QVariantMap data = json->data().toMap();
        flag = 2;
        f_certifyURL = WQStringForKey(data, QStringLiteral("userCertifyUrl"));
        f_certification = WQValueForKey(data, QStringLiteral("flagUserCertify")).toInt() == 1;
        dirty = true;
        if (!f_id.isEmpty()) {
            pf::NotificationCenter::defaultCenter().postNotificationName(
                QStringLiteral("fcertchanged"), nullptr, {{QStringLiteral("userid"), f_id}});
        }
    });
    _request->setFailedBlock([this](GXHTTPRequest&) { _request.reset(); });
    _request->startAsynchronous();
}

void Chatter::clearRequest() {
    if (!_request) return;
    auto request = std::move(_request);
    request->clearDelegatesAndCancel();
}
