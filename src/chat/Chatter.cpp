#include "chat/Chatter.h"

#include "chat/GXChatService.h"
#include "platform/NotificationCenter.h"
#include "services/GXFileManager.h"
#include "users/GXUser.h"

#include <QUrl>

Chatter::~Chatter() { clearRequest(); }

QImage Chatter::getHeadIcon() const {
    if (!f_iconUrl.isEmpty()) {
        const QUrl url(f_iconUrl);
        if (GXFileManager::isChatFileExist(url)) {
            const QImage image(GXFileManager::chatFilePathForURL(url));
            if (!image.isNull()) return image;
        }
    }
    return {};
}

QString Chatter::defaultHead() const { return GXUser::defaultHeadForSex(f_gender.toInt()); }

void Chatter::downloadBasicInfo() {
    if (flag != 0 || f_id.isEmpty()) return;
    clearRequest();
    // The request lives in this object and is cancelled with it, so the completion never outlives it.
    _request = GXChatService::partnerProfile(
        nullptr, f_id, std::nullopt,
        [this](const GXChatService::UserInfo& profile, const ServiceFailure& failure) {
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
