/*
 * Fetches one announcement by its id, records it as read and turns it into the title, info line,
 * HTML body and attachments that the inherited detail view shows. The reply handler works in a
 * fixed order: a missing item ends it, a present one is marked read, and a nonzero status then
 * ends it before display. The list's own item, if one was set, gets the new view count last.
 */
#include "home/GXAnnounceDetailController.h"

#include "home/AnnounceItem.h"
#include "home/AnnounceManager.h"
#include "home/HomeService.h"
#include "kit/GXTipView.h"
#include "kit/NSDateExtend.h"

GXAnnounceDetailController::GXAnnounceDetailController(QObject* parent) : GXDetailController(parent) {
    setStrPageName(QStringLiteral("通知公告详情"));
}

DetailContent GXAnnounceDetailController::contentFor(const AnnounceItem& announce) {
    DetailContent content;
    content.title = announce.title;
    // Without the detail fields, source and info keep their defaults, while the title, body and
    // attachments are filled either way.
    if (announce.hasDetail) {
        content.source = announce.sourceName;
        content.info =
            // One substitution: server text ("%1" in an author's name) stays as it is.
            QStringLiteral("%1:%2   %3:%4   %5:%6   %7")
                .arg(QStringLiteral("作者"), announce.author, QStringLiteral("来源"), announce.origin,
                     QStringLiteral("浏览"), QString::number(announce.detailViewCount),
                     NSDateExtend::stringWithTimestamp(double(announce.onlineTime), "yyyy-MM-dd HH:mm"));
    }
    content.html = QStringLiteral(
                       "<html><head><meta name=\"viewport\" content=\"width=device-width, "
                       "initial-scale=1.0, maximum-scale=1.0, user-scalable=no\" /></head><body>%1</body>"
                       "</html>")
                       .arg(announce.content);
    content.attachments = announce.attachments;
    return content;
}

QString GXAnnounceDetailController::attachmentURL(qint64 fileid) const {
    return HomeService::announceAttachmentURL(fileid);
}

void GXAnnounceDetailController::loadItem() {
    HomeService::announceDetail(
        _announceid, this, [this](std::shared_ptr<AnnounceItem> item, const ServiceFailure& failure) {
            if (!item) {
                // Other failures end here too, without a tip from this handler.
                if (failure.layer() == ServiceFailure::Layer::Thrift && failure.code() == kCodeMissing)
                    GXTipView::showWithTitle(QStringLiteral("通知公告不存在"));
                return;
            }
            // Comes before the status check, so a blocked announcement counts as read as well.
            AnnounceManager::saveNewReadAnnounce(QString::number(_announceid));
            if (item->status != 0) {
                GXTipView::showWithTitle(QStringLiteral("该通知公告已被屏蔽"));
                return;
            }
            detailView()->setHidden(false);
            detailView()->setContent(contentFor(*item));
            // The list's row shows the count the page brought.
            if (_announce && _announce->hasBase && item->hasBase) _announce->viewCount = item->viewCount;
        });
}

#include "moc_GXAnnounceDetailController.cpp"
