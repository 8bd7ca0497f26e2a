#pragma once

#include <QList>
#include <QString>

namespace pf {

// The usage-analytics client: started once with the service key, report policy and channel, then
// told when each page begins and ends. On the desktop nothing is sent; calls are kept in order.
class Analytics final {
public:
    struct Call {
        enum class Kind { Start, PageBegin, PageEnd };
        Kind kind;
        QString name;  // the app key for Start, the page name otherwise
        int reportPolicy = 0;
        QString channel{};
        bool operator==(const Call&) const = default;
    };

    static Analytics& shared();
    static void resetForTesting();

    void startWithAppKey(const QString& appKey, int reportPolicy, const QString& channelId);
    void beginLogPageView(const QString& pageName);
    void endLogPageView(const QString& pageName);

    bool isStarted() const { return _started; }
    // The most recent calls (at most a thousand), oldest first.
    QList<Call> calls() const { return _calls; }

private:
    Analytics() = default;
    void record(Call call);
    bool _started = false;
    QList<Call> _calls;
};

}  // namespace pf
