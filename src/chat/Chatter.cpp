#include "chat/Chatter.h"

#include "chat/GXChatService.h"
#include "platform/NotificationCenter.h"
#include "services/GXFileManager.h"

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
    // The request lives in this object and is cancelled with it, so the completion never outlives it.
    _request = GXChatService::partnerProfile(
        nullptr, f_id, std::nullopt,
        [this](const GXChatService::UserInfo& profile, const GXChatFailure& failure) {
            _request.reset();
            if (failure) return;
            flag = 2;
            f_certifyURL = profile.userCertifyUrl;
            f_certification = profile.certified;
            dirty = true;
            if (!f_id.isEmpty()) {
                pf::NotificationCenter::defaultCenter().postNotificationName(
                    QStringLiteral("fcertchanged"), nullptr, {{QStringLiteral("userid"), f_id}});
            }
        });
}

void Chatter::clearRequest() { _request.cancel(); }
