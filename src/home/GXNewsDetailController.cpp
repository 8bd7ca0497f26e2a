/*
 * Loads one news item by id and turns it into the content the detail view shows. loadItem asks
 * HomeService for the item, records it as read and passes it through contentFor only when its
 * status is 0; other outcomes end in a toast or in silence. A memory warning, observed from
 * construction to destruction, empties the page and closes it.
 */
#include "home/GXNewsDetailController.h"

#include "home/HomeService.h"
#include "home/NewsItem.h"
#include "home/NewsManager.h"
#include "kit/GXTipView.h"
#include "kit/NSDateExtend.h"
#include "kit/UIViewExtend.h"
#include "platform/NotificationCenter.h"
#include "services/GXBuildManager.h"

GXNewsDetailController::GXNewsDetailController(QObject* parent) : GXDetailController(parent) {
    setStrPageName(QStringLiteral("新闻详情"));
    pf::NotificationCenter::defaultCenter().addObserver(
        this, kMemoryWarningNotification, nullptr,
        [this](const pf::Notification&) { didReceiveMemoryWarning(); });
}

GXNewsDetailController::~GXNewsDetailController() {
    // The observer's block holds a bare this, so it has to be gone before the object is.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

// Can run before the detail view or its web view exists, as the observer is registered in the
// constructor; hence both checks. The web view is emptied before back() leaves the page.
void GXNewsDetailController::didReceiveMemoryWarning() {
    if (detailView() && detailView()->webview()) UIWebViewExtend::cleanForDealloc(detailView()->webview());
    GXTipView::showWithTitle(QStringLiteral("您的手机内存不足，无法加载详情内容。"));
    back();
}

DetailContent GXNewsDetailController::contentFor(const NewsItem& news) {
    DetailContent content;
    // Without the basic part, source, title and info line stay unset, while body and attachments
    // are still filled in.
    if (news.hasBasic) {
        content.source = news.sourceName;
        content.title = news.title;
        content.info =
            // One substitution: server text ("%1" in an author's name) stays as it is.
            QStringLiteral("%1:%2   %3:%4   %5:%6   %7")
                .arg(QStringLiteral("作者"), news.author, QStringLiteral("来源"), news.origin,
                     QStringLiteral("浏览"), QString::number(news.viewCount.value_or(0)),
                     NSDateExtend::stringWithTimestamp(double(news.timePublish), "yyyy-MM-dd HH:mm"));
    }
    const QString& body = news.content;
    // A body containing the lower-case closing html tag counts as a whole page and goes through
    // unchanged; a fragment is wrapped in a minimal page first. An empty body sets neither html
    // nor baseURL.
    if (!body.isEmpty()) {
        content.html = body.contains(QLatin1String("</html>"))
                           ? body
                           : QStringLiteral(
                                 "<!DOCTYPE html><html><head><style>p.test{width:220px;word-wrap:break-word;}"
                                 "</style></head><body><p class=\"test\">%1</p></body></html>")
                                 .arg(body);
        content.baseURL = QUrl(GXBuildManager::mainHost());
    }
    content.attachments = news.attachments;
    return content;
}

QString GXNewsDetailController::attachmentURL(qint64 fileid) const {
    return HomeService::newsAttachmentURL(fileid);
}

void GXNewsDetailController::loadItem() {
    HomeService::newsDetail(
        _newsid, this, [this](std::shared_ptr<NewsItem> item, const ServiceFailure& failure) {
            if (!item) {
                if (failure.layer() == ServiceFailure::Layer::Thrift && failure.code() == kCodeMissing)
                    GXTipView::showWithTitle(QStringLiteral("该新闻不存在"));
                return;
            }
            // Recorded before the status checks, so a blocked item counts as read too.
            NewsManager::saveNewReadNews(QString::number(_newsid));
            if (item->status == 1) {
                GXTipView::showWithTitle(QStringLiteral("该新闻已被屏蔽"));
                return;
            }
            if (item->status != 0) {
                GXTipView::showWithTitle(QStringLiteral("该新闻不存在"));
                return;
            }
            detailView()->setHidden(false);
            detailView()->setContent(contentFor(*item));
            // The list's row shows the count the page brought.
            if (_news && _news->viewCount && item->viewCount) _news->viewCount = item->viewCount;
        });
}

#include "moc_GXNewsDetailController.cpp"
