#include "home/GXAnnounceDetailController.h"

#include "home/AnnounceManager.h"
#include "home/HomeService.h"
#include "interfaces/content/Announcement.h"
#include "kit/GXTipView.h"
#include "kit/NSDateExtend.h"

namespace {

QString announceText(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString("");
}

}  // namespace

GXAnnounceDetailController::GXAnnounceDetailController(QObject* parent) : GXDetailController(parent) {
    setStrPageName(QStringLiteral("通知公告详情"));
}

DetailContent GXAnnounceDetailController::contentFor(const AnnouncementTAnnouncement& announce) {
    DetailContent content;
    const auto& detail = announce.detailInfo();
    if (announce.baseInfo()) content.title = announceText(announce.baseInfo()->title());
    if (detail) {
        if (detail->subscribeSource()) content.source = announceText(detail->subscribeSource()->name());
        content.info =
            // One substitution: server text ("%1" in an author's name) stays as it is.
            QStringLiteral("%1:%2   %3:%4   %5:%6   %7")
                .arg(QStringLiteral("作者"), announceText(detail->author()), QStringLiteral("来源"),
                     announceText(detail->source()), QStringLiteral("浏览"),
                     QString::number(detail->viewCount()),
                     NSDateExtend::stringWithTimestamp(double(detail->onlineTime()), "yyyy-MM-dd HH:mm"));
    }
    content.html = QStringLiteral(
                       "<html><head><meta name=\"viewport\" content=\"width=device-width, "
                       "initial-scale=1.0, maximum-scale=1.0, user-scalable=no\" /></head><body>%1</body>"
                       "</html>")
                       .arg(detail ? announceText(detail->content()) : QString());
    if (announce.attachment())
        for (const auto& file : *announce.attachment())
            if (file) content.attachments.append(file);
    return content;
}

QString GXAnnounceDetailController::attachmentURL(qint64 fileid) const {
    return HomeService::announceAttachmentURL(fileid);
}

void GXAnnounceDetailController::loadItem() {
    HomeService::announceDetail(
        _announceid, this,
        [this](std::shared_ptr<AnnouncementTAnnouncement> item, const ServiceFailure& failure) {
            if (!item) {
                if (failure.layer() == ServiceFailure::Layer::Thrift && failure.code() == kCodeMissing)
                    GXTipView::showWithTitle(QStringLiteral("通知公告不存在"));
                return;
            }
            AnnounceManager::saveNewReadAnnounce(QString::number(_announceid));
            if (item->status() != 0) {
                GXTipView::showWithTitle(QStringLiteral("该通知公告已被屏蔽"));
                return;
            }
            detailView()->setHidden(false);
            detailView()->setContent(contentFor(*item));
            if (_announce && _announce->baseInfo() && item->baseInfo())
                _announce->baseInfo()->setViewCount(item->baseInfo()->viewCount());
        });
}

#include "moc_GXAnnounceDetailController.cpp"
