// Reading a large reply of the community service: the envelope reader (WQJSON) against a bare
// JSON parse of the same bytes, and the model getters over every item of the payload. Prints the
// ratios at the end, from the fastest run of each (run with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true on a busy machine).
#include "Benches.h"
#include "services/WQJSON.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {
namespace CAMPUS_TEST_FILE {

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

// Freeing alone: the read (read(body) gives a unique_ptr) is left out of the timing.
template <typename Read>
void timeFreeing(benchmark::State& state, Read read) {
    const QByteArray body = largeReply(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto value = read(body);
        state.ResumeTiming();
        value.reset();
    }
}

void BM_BareFree(benchmark::State& state) {
    timeFreeing(state, [](const QByteArray& body) {
        return std::make_unique<QJsonDocument>(QJsonDocument::fromJson(body));
    });
}

void BM_EnvelopeFree(benchmark::State& state) {
    timeFreeing(state, [](const QByteArray& body) { return WQJSON::wqjsonFromData(body); });
}

// What a list's model reads of every item of a page.
qint64 readItems(const WQJSON& envelope) {
    qint64 total = 0;
    for (const QVariant& item : envelope.data().toList()) {
        const QVariantMap map = item.toMap();
        total += WQStringForKey(map, QStringLiteral("codeUser")).size() +
                 WQStringForKey(map, QStringLiteral("nameUser")).size() +
                 WQStringForKey(map, QStringLiteral("content")).size() +
                 WQStringForKey(map, QStringLiteral("pics")).size();
    }
    return total;
}

// The getters alone, over a page read once before the timing: the difference of two timed runs
// (read with getters, read alone) is within their noise and came out below zero at times.
void BM_Getters(benchmark::State& state) {
    const QByteArray body = largeReply(int(state.range(0)));
    const auto envelope = WQJSON::wqjsonFromData(body);
    for (auto _ : state) benchmark::DoNotOptimize(readItems(*envelope));
    state.SetBytesProcessed(qint64(state.iterations()) * body.size());
}

// The benchmarks of this run, registered when it starts: the program holds the functions of every
// benchmark, and runs only the one it is asked for.
void registerBenchmarks() {
    // 100 and 2,000 items are the sizes compared; 500 and 5,000 show the shape in between and past
    // them.
    benchmark::RegisterBenchmark("BM_BareParse", BM_BareParse)->Arg(100)->Arg(500)->Arg(2000)->Arg(5000);
    benchmark::RegisterBenchmark("BM_Envelope", BM_Envelope)->Arg(100)->Arg(500)->Arg(2000)->Arg(5000);
    benchmark::RegisterBenchmark("BM_Getters", BM_Getters)->Arg(100)->Arg(2000);
    benchmark::RegisterBenchmark("BM_BareFree", BM_BareFree)->Arg(100)->Arg(2000);
    benchmark::RegisterBenchmark("BM_EnvelopeFree", BM_EnvelopeFree)->Arg(100)->Arg(2000);
}

// The console lines, and the fastest CPU time of every benchmark and size for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double time = run.GetAdjustedCPUTime();
            auto [at, added] =
                _fastest.try_emplace(run.run_name.function_name + "/" + run.run_name.args, time);
            if (!added) at->second = std::min(at->second, time);
        }
    }

    void printRatios() const {
        const int sizes[] = {100, 500, 2000, 5000};
        std::map<int, double> envelope;
        for (const int size : sizes) {
            const std::string items = std::to_string(size);
            const double bare = time("BM_BareParse", items);
            const double read = time("BM_Envelope", items);
            const double getters = time("BM_Getters", items);
            if (bare <= 0 || read <= 0) continue;
            envelope[size] = read / bare;
            // Times are in nanoseconds: per item in microseconds.
            std::printf("%d items: envelope / bare parse %.3f; an item %.3f / %.3f us", size, envelope[size],
                        read / size / 1000, bare / size / 1000);
            const double envelopeFree = time("BM_EnvelopeFree", items);
            const double bareFree = time("BM_BareFree", items);
            if (envelopeFree > 0 && bareFree > 0)
                std::printf(", of which freeing %.3f / %.3f", envelopeFree / size / 1000,
                            bareFree / size / 1000);
            if (getters > 0) std::printf("; getters over the page / bare parse %.3f", getters / bare);
            std::printf("\n");
        }
        if (envelope.count(100) && envelope.count(2000))
            std::printf("envelope ratio at 2000 / at 100: %.3f\n", envelope[2000] / envelope[100]);
    }

private:
    double time(const std::string& name, const std::string& size) const {
        const auto at = _fastest.find(name + "/" + size);
        return at == _fastest.end() ? 0 : at->second;
    }

    std::map<std::string, double> _fastest;
};

int run(int argc, char** argv) {
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // In colour on a terminal only, as the library's own reporter does.
    RatioReporter reporter(isatty(fileno(stdout)) ? RatioReporter::OO_Defaults : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::envelopeMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
