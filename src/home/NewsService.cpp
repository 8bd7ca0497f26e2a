/*
 * Passes the news list's two requests to the shared API manager, wrapping the caller's callback
 * and owner with thriftResult() so that the answer arrives as a result and a failure.
 */
#include "home/NewsService.h"

#include "interfaces/content/News.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

namespace {

// What a list row needs: the basic information and the attributes, no content or statistics.
std::shared_ptr<NewsTNewsDataOptions> listOptions() {
    // The flags count by position, and the compiler cannot notice two swapped ones, so check
    // changes against the constructor's parameter order.
    return std::make_shared<NewsTNewsDataOptions>(true, true, false, false, false, false, true, nullptr);
}

}  // namespace

void NewsService::firstNews(const QObject* owner, Done<std::shared_ptr<NewsIndexNews>> done) {
    ServiceAPIManager::shareManager().getFirstNewsBlock(
        thriftResult<std::shared_ptr<NewsIndexNews>>(owner, std::move(done)));
}

void NewsService::newsPage(int type, qint64 sid, qint64 timestamp, const QObject* owner,
                           Done<std::shared_ptr<NewsTNewsPage>> done) {
    ServiceAPIManager::shareManager().getNewsListType(
        type, sid, timestamp, kPageSize, listOptions(),
        thriftResult<std::shared_ptr<NewsTNewsPage>>(owner, std::move(done)));
}
