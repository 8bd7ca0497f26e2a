// Sharing: shares through the platforms' libraries and the share service, their answers, and the
// record of direct shares.
#include "sharing/ShareManager.h"

#include "sharing/ShareManagerDelegate.h"
#include "sharing/ShareRecords.h"
#include "sharing/SharingService.h"

#include <QBuffer>
#include <QPainter>

namespace {

// Builds the record the share service is sent. The strings are tested with isNull rather than
// isEmpty, so a field that was set to an empty text is still passed on and only one never set is
// left out. The content is the combined text of getMessage: title "A" and content "B" give "【A】B".
Share shareRecord(const ShareObj& object) {
    Share share;
    share.setContent(object.getMessage());
    if (!object.shareLink.isNull()) share.setUrl(object.shareLink);
    if (!object.imgUrl.isNull()) share.setImageUrl(object.imgUrl);
    if (!object.userId.isNull()) share.setUserId(object.userId);
    if (!object.owner.isNull()) share.setOwner(object.owner);
    share.setType(object.type);
    return share;
}

// Without a stored credential the result is a blank record, not an error, so the service request
// still goes out, just without a user id and token.
UserAuthorize userRecord(const std::optional<CredentialObj>& credential) {
    UserAuthorize user;
    if (!credential) return user;
    if (!credential->userID.isNull()) user.setUid(credential->userID);
    if (!credential->accessToken.isNull()) user.setAccessToken(credential->accessToken);
    return user;
}

// Decodes the picture whatever its format and encodes it again as JPEG at quality 100. Data that
// Qt cannot decode, including empty data, gives an empty array.
QByteArray jpeg(const QByteArray& encoded) {
    const QImage image = QImage::fromData(encoded);
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return bytes;
}

}  // namespace

// Takes the single pending slot first, then sends. The outcome arrives later through finishShare:
// from serviceDone for Sina Weibo and Renren, from qqShareResponse or weChatResponse for the
// libraries. A share still pending at this point is replaced and its block is not called.
void ShareManager::shareTo(int type, ShareObj object, ShareBlock block) {
    object.shareto = type;
    _share = PendingShare{++_shareSerial, object, std::move(block)};
    // The serial is copied so the lambda remembers which share it belongs to. If share 1 is
    // waiting when share 2 starts, the late answer for 1 compares 2 with 1 and is ignored instead
    // of ending share 2.
    const int serial = _shareSerial;
    const auto serviceDone = [this, serial](bool ok) {
        // An answer for a share that a newer one replaced is dropped.
        if (!_share || _share->serial != serial) return;
        finishShare(ok ? std::nullopt : std::optional<int>(3));
    };
    switch (type) {
        case SinaWeibo: {
            AppAuthorize app;
            app.setAppKey(_sinaAppKey);
            app.setAppSecret(_sinaAppSecret);
            app.setRedirectUrl(_sinaRedirectURI);
            ZulAuthorize zul;
            zul.setAppKey(_serviceAppKey);
            zul.setDomainKey(_domainKey);
            // Nobody is signed in here: whatever credential is stored is used as it is, expired or
            // not. The picker checks the expiry, and authorises if needed, before it opens the
            // editor.
            putWeibo(app, userRecord(credentialForType(SinaWeibo)), zul, shareRecord(object), serviceDone);
            return;
        }
        case Renren: {
            AppAuthorize app;
            app.setAppId(_renrenAppID);
            app.setAppKey(_renrenAppKey);
            app.setAppSecret(_renrenSecretKey);
            ZulAuthorize zul;
            zul.setAppKey(_serviceAppKey);
            zul.setDomainKey(_domainKey);
            shareToRenren(app, userRecord(credentialForType(Renren)), zul, shareRecord(object), serviceDone);
            return;
        }
        case Qzone:
        case QQ: {
            if (!_libraries.qq->isInstalled()) {
                // The share stays pending until the next one replaces it.
                showTip(QStringLiteral("未安装QQ"));
                return;
            }
            if (object.title.isEmpty()) ShareLog(QStringLiteral("分享title不能为空"));
            if (object.shareLink.isEmpty()) ShareLog(QStringLiteral("分享的链接地址不能为空"));
            QQMessage message;
            // Either form of picture makes this a news message with link, title and description as
            // separate fields. The address wins when both are present, so the data is converted
            // only when there is no address.
            if (!object.imgUrl.isEmpty() || !object.imgData.isEmpty()) {
                message.news = true;
                message.url = object.shareLink;
                message.title = object.title;
                message.description = object.content;
                if (!object.imgUrl.isEmpty())
                    message.previewImageURL = object.imgUrl;
                else
                    message.previewImageData = jpeg(object.imgData);
            } else {
                // A plain text has no field of its own for the link, so it is appended directly:
                // title "A", content "B" and link "L" become "【A】BL".
                message.text = object.getMessage() + object.shareLink;
            }
            const int sent = _libraries.qq->send(message, type == Qzone);
            ShareLog(QStringLiteral("调用QQ的API返回:%1").arg(sent));
            // These two results leave the share in its slot for qqShareResponse to finish. Other
            // results end it here, since no later answer is waited for.
            if (sent == 0 || sent == 7) return;  // the answer comes through an opened address
            if (sent == 10000)
                finishShare(2, QStringLiteral("qzone分享不支持text类型分享"));
            else if (sent == 10001)
                finishShare(3, QStringLiteral("qzone分享不支持image类型分享"));
            else
                finishShare(3);
            return;
        }
        case WeChatMoments:
        case WeChat: {
            WeChatMessage message;
            message.scene = type == WeChat ? 0 : 1;
            // Only the picture data decides the form here; imgUrl is not looked at, so a share
            // with just a picture address goes out as text with the link appended.
            if (object.imgData.isEmpty()) {
                message.text = object.getMessage();
                if (!object.shareLink.isEmpty()) message.text += object.shareLink;
            } else {
                message.media = true;
                message.title = object.title;
                message.description = object.content;
                // The thumbnail is always 100 by 100. Data that cannot be decoded yields a
                // transparent square rather than a missing thumbnail.
                message.thumbnail = rescaleImage(QImage::fromData(object.imgData), QSizeF(100, 100));
                message.webpageUrl = object.shareLink;
            }
            // A refused send ends the share at once with code 3; an accepted one waits for
            // weChatResponse.
            if (!_libraries.weChat->send(message)) finishShare(3);
            return;
        }
        default:
            // No such platform: nothing is sent and the block stays pending.
            return;
    }
}

// The one place where a pending share ends. With no share pending it does nothing, so a repeated
// answer is harmless.
void ShareManager::finishShare(std::optional<int> error, const QString& message) {
    if (!_share) return;
    PendingShare pending = std::move(*_share);
    // The slot is emptied before the callbacks run, because they may start another share. Clearing
    // it afterwards would throw that new share away.
    _share.reset();
    pending.object.responseErr = error;
    pending.object.responseMsg = message;
    if (_delegate) _delegate->shareManagerShareResp(pending.object);
    if (pending.block) pending.block(pending.object);
}

void ShareManager::qqShareResponse(const QString& result, const QString& errorDescription) {
    // QQ answers carry no serial, so they are matched by family: types 3 and 4 both map to 3. An
    // answer that comes while a WeChat or service share is pending is ignored.
    if (!_share || family(_share->object.shareto) != Qzone) return;
    if (result == QLatin1String("0"))
        finishShare(std::nullopt);
    else if (errorDescription == QLatin1String("the user give up the current operation"))
        finishShare(1);
    else
        finishShare(3);
}

void ShareManager::weChatResponse(int errorCode) {
    if (!_share || family(_share->object.shareto) != WeChatMoments) return;
    if (errorCode == 0) {
        ShareLog(QStringLiteral("微信 分享成功"));
        finishShare(std::nullopt);
    } else {
        // -2 is reported as cancelled (1), every other non-zero code as failed (3).
        finishShare(errorCode == -2 ? 1 : 3);
    }
}

// Works on the caller's object and leaves the pending slot alone, so a share already under way is
// not ended by it.
void ShareManager::cancelShareObject(ShareObj& object) {
    object.responseErr = 1;
    if (_delegate) _delegate->shareManagerShareResp(object);
}

// The proportions are not kept: a 200 by 100 picture drawn at 100 by 100 is squeezed to half its
// width. The canvas is cleared first because a new QImage holds uninitialised pixels, which would
// show through transparent parts or when the image is null.
QImage ShareManager::rescaleImage(const QImage& image, const QSizeF& size) {
    QImage scaled(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!image.isNull()) painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return scaled;
}

// ---- The share service ---------------------------------------------------------------------------

void ShareManager::sendToService(const QString& operation, const QByteArray& body, ResultBlock block) {
    // The address and access token are read at the time of the call, so registering new ones
    // affects only later requests.
    SharingService::post(_context.get(), SharingService::serviceURL(_serviceIP, operation), _zulAT, body,
                         [operation, block = std::move(block)](bool ok) {
                             // The reply itself is never logged: it may echo the token.
                             ShareLog(QStringLiteral("%1: %2").arg(operation, ok ? "code 0" : "failed"));
                             if (block) block(ok);
                         });
}

void ShareManager::shareToRenren(const AppAuthorize& app, const UserAuthorize& user, const ZulAuthorize& zul,
                                 const Share& share, ResultBlock block) {
    sendToService(QStringLiteral("shareToRenren"),
                  SharingService::formBody({{"appAuthorize", app.jsonText()},
                                            {"userAuthorize", user.jsonText()},
                                            {"zulAuthorize", zul.jsonText()},
                                            {"share", share.jsonText()}}),
                  std::move(block));
}

void ShareManager::putWeibo(const AppAuthorize& app, const UserAuthorize& user, const ZulAuthorize& zul,
                            const Share& share, ResultBlock block) {
    sendToService(QStringLiteral("putWeibo"),
                  SharingService::formBody({{"appAuthorize", app.jsonText()},
                                            {"userAuthorize", user.jsonText()},
                                            {"zulAuthorize", zul.jsonText()},
                                            {"share", share.jsonText()}}),
                  std::move(block));
}

void ShareManager::recordShare(int thirdparty, const AppAuthorize& app, const UserAuthorize& user,
                               const ZulAuthorize& zul, const Share& share, ResultBlock block) {
    // Unlike the two posting calls, this one also names the platform, as a plain decimal number
    // beside the JSON texts.
    sendToService(QStringLiteral("recordShare"),
                  SharingService::formBody({{"thirdparty", QByteArray::number(thirdparty)},
                                            {"appAuthorize", app.jsonText()},
                                            {"userAuthorize", user.jsonText()},
                                            {"zulAuthorize", zul.jsonText()},
                                            {"share", share.jsonText()}}),
                  std::move(block));
}

void ShareManager::recordDirectShare(int type, const ShareObj& object) {
    int thirdparty = 0;
    AppAuthorize app;
    std::optional<CredentialObj> credential;
    if (type == Qzone || type == QQ) {
        thirdparty = 1;
        app.setAppKey(_tencentAppKey);
        // Both QQ types share one stored credential, so asking for Qzone serves either; only its
        // user id and token go into the record.
        credential = credentialForType(Qzone);
    } else if (type == WeChatMoments || type == WeChat) {
        thirdparty = 4;
        app.setAppId(_weixinAppID);
        credential = credentialForType(WeChatMoments);
    } else {
        return;
    }
    ZulAuthorize zul;
    zul.setAppKey(_serviceAppKey);
    zul.setDomainKey(_domainKey);
    // The outcome is ignored on purpose: the share itself has already gone out, and a failed
    // record does not change its result.
    recordShare(thirdparty, app, userRecord(credential), zul, shareRecord(object), [](bool) {});
}
