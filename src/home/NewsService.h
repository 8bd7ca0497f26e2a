#pragma once

#include "services/ServiceFailure.h"

#include <QObject>

#include <functional>
#include <memory>

class NewsIndexNews;
class NewsTNewsPage;

// The news list's requests to the news service: the subscribed sources with the first source's
// page, and one page of a source.
class NewsService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;

    static constexpr int kPageSize = 15;
    // getNewss action types.
    static constexpr int kRefresh = 0;
    static constexpr int kMore = 2;

    static void firstNews(const QObject* owner, Done<std::shared_ptr<NewsIndexNews>> done);
    // A page of the source: kRefresh from the newest, kMore the items older than timestamp.
    static void newsPage(int type, qint64 sid, qint64 timestamp, const QObject* owner,
                         Done<std::shared_ptr<NewsTNewsPage>> done);
};
