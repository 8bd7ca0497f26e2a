// Reading a large reply of the community service: the envelope reader (WQJSON) against a bare
// JSON parse of the same bytes, and the model getters over every item of the payload.
#include "services/WQJSON.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A feed-like reply: {"json": {"state": 1, "status": 1, "msg": "", "data": [items...]}}.
QByteArray largeReply(int items) {
    QJsonArray list;
    for (int i = 0; i < items; ++i) {
        list.append(QJsonObject{
            {"id", i},
            {"codeUser", QString::number(100000 + i)},
            {"nameUser", QString::fromUtf8("同学%1").arg(i)},
            {"content", QString::fromUtf8("今天的校园活动很精彩 #%1 ").repeated(4).arg(i)},
            {"timestamp", 1700000000000.0 + i},
            {"pics", QJsonArray{"http://h/fs/post/1.jpg", "http://h/fs/post/2.jpg"}},
            {"user", QJsonObject{{"sex", 2}, {"headUrl", "http://h/fs/head/1.jpg"}}},
        });
    }
    const QJsonObject envelope{{"state", 1}, {"status", 1}, {"msg", ""}, {"data", list}};
    return QJsonDocument(QJsonObject{{"json", envelope}}).toJson(QJsonDocument::Compact);
}

void BM_BareParse(benchmark::State& state) {
    const QByteArray body = largeReply(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

void BM_Envelope(benchmark::State& state) {
    const QByteArray body = largeReply(int(state.range(0)));
    for (auto _ : state) {
        auto envelope = WQJSON::wqjsonFromData(body);
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

void BM_EnvelopeAndGetters(benchmark::State& state) {
    const QByteArray body = largeReply(int(state.range(0)));
    for (auto _ : state) {
        auto envelope = WQJSON::wqjsonFromData(body);
        qint64 total = 0;
        for (const QVariant& item : envelope->data().toList()) {
            const QVariantMap map = item.toMap();
            total += WQStringForKey(map, QStringLiteral("codeUser")).size() +
                     WQStringForKey(map, QStringLiteral("nameUser")).size() +
                     WQStringForKey(map, QStringLiteral("content")).size() +
                     WQStringForKey(map, QStringLiteral("pics")).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

}  // namespace

BENCHMARK(BM_BareParse)->Arg(100)->Arg(2000);
BENCHMARK(BM_Envelope)->Arg(100)->Arg(2000);
BENCHMARK(BM_EnvelopeAndGetters)->Arg(100)->Arg(2000);
BENCHMARK_MAIN();
