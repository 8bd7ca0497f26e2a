#include "home/GXNewsDetailController.h"

#include "home/HomeService.h"
#include "home/NewsManager.h"
#include "interfaces/content/News.h"
#include "kit/GXTipView.h"
#include "kit/NSDateExtend.h"
#include "kit/UIViewExtend.h"
#include "platform/NotificationCenter.h"
#include "services/GXBuildManager.h"

namespace {

QString newsText(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString("");
}

}  // namespace

GXNewsDetailController::GXNewsDetailController(QObject* parent) : GXDetailController(parent) {
    setStrPageName(QStringLiteral("新闻详情"));
    pf::NotificationCenter::defaultCenter().addObserver(
        this, kMemoryWarningNotification, nullptr,
        [this](const pf::Notification&) { didReceiveMemoryWarning(); });
}

GXNewsDetailController::~GXNewsDetailController() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void GXNewsDetailController::didReceiveMemoryWarning() {
    if (detailView() && detailView()->webview()) UIWebViewExtend::cleanForDealloc(detailView()->webview());
    GXTipView::showWithTitle(QStringLiteral("您的手机内存不足，无法加载详情内容。"));
    back();
}

DetailContent GXNewsDetailController::contentFor(const NewsTNews& news) {
    DetailContent content;
    const auto& basic = news.basicInfo();
    if (basic) {
        if (basic->subscribeSource()) content.source = newsText(basic->subscribeSource()->name());
        content.title = newsText(basic->title());
        content.info =
            // One substitution: server text ("%1" in an author's name) stays as it is.
            QStringLiteral("%1:%2   %3:%4   %5:%6   %7")
                .arg(QStringLiteral("作者"), newsText(basic->author()), QStringLiteral("来源"),
                     newsText(basic->source()), QStringLiteral("浏览"),
                     QString::number(news.stat() ? news.stat()->viewCount() : 0),
                     NSDateExtend::stringWithTimestamp(double(basic->timePublish()), "yyyy-MM-dd HH:mm"));
    }
    const QString body = newsText(news.content());
    if (!body.isEmpty()) {
        content.html = body.contains(QLatin1String("</html>"))
                           ? body
                           : QStringLiteral(
                                 "<!DOCTYPE html><html><head><style>p.test{width:220px;word-wrap:break-word;}"
                                 "</style></head><body><p class=\"test\">%1</p></body></html>")
                                 .arg(body);
        content.baseURL = QUrl(GXBuildManager::mainHost());
    }
    if (news.attachments())
        for (const auto& file : *news.attachments())
            if (file) content.attachments.append(file);
    return content;
}

QString GXNewsDetailController::attachmentURL(qint64 fileid) const {
    return HomeService::newsAttachmentURL(fileid);
}

void GXNewsDetailController::loadItem() {
    HomeService::newsDetail(
        _newsid, this, [this](std::shared_ptr<NewsTNews> item, const ServiceFailure& failure) {
            if (!item) {
                if (failure.layer() == ServiceFailure::Layer::Thrift && failure.code() == kCodeMissing)
                    GXTipView::showWithTitle(QStringLiteral("该新闻不存在"));
                return;
            }
            NewsManager::saveNewReadNews(QString::number(_newsid));
            if (item->status() == 1) {
                GXTipView::showWithTitle(QStringLiteral("该新闻已被屏蔽"));
                return;
            }
            if (item->status() != 0) {
                GXTipView::showWithTitle(QStringLiteral("该新闻不存在"));
                return;
            }
            detailView()->setHidden(false);
            detailView()->setContent(contentFor(*item));
            if (_news && _news->stat() && item->stat())
                _news->stat()->setViewCount(item->stat()->viewCount());
        });
}

#include "moc_GXNewsDetailController.cpp"
