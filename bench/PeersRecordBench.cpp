// The demo peers' campus record on a state file as the campus grows: changes a second (favourites
// made and taken back) at 1,000 and at 50,000 kept chat messages and comments, the state file written as the
// peers write it (a moment after the changes, on the saver's thread), beside the floor, the same record
// written once. Were every change a whole write, as it once was, a second would hold as many changes as whole
// writes fit in it: the ratio of the two says how far a change is from that. Each run prints its
// line; pin the process to one core (taskset) so both sides share it alike.
#include "Benches.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::demo::CampusRecord;

constexpr qint64 kChangeWindowMs = 5000;

// A campus of `kept` messages and comments, half of each, between and by the two demo students.
void fill(CampusRecord& record, int kept) {
    record.clear();
    record.holdChanges(true);
    QList<CampusRecord::ChatMessage> messages;
    for (int i = 0; i < kept / 2; ++i)
        messages.append({i % 2 ? "10001" : "10002",
                         i % 2 ? "10002" : "10001",
                         QStringLiteral("m%1").arg(i),
                         1700000000000LL + i,
                         "1",
                         QStringLiteral("第%1条消息，明天见").arg(i),
                         {},
                         {}});
    record.addChatMessages(messages);
    for (int i = 0; i < kept - kept / 2; ++i) {
        CampusRecord::Comment comment;
        comment.targetId = QStringLiteral("p%1").arg(i % 40);
        comment.author = i % 2 ? "10001" : "10002";
        comment.content = QStringLiteral("第%1条评论，说得好").arg(i);
        comment.timestamp = 1700000000000LL + i;
        record.addComment(comment);
    }
    record.holdChanges(false);
}

struct Run {
    double wholeWriteMs = 0;  // the floor: the record written once
    double changesPerSecond = 0;
    int writes = 0;  // whole writes during the changes, the last one's included
    qint64 bytes = 0;
};

Run measure(int kept, const QString& folder) {
    Run run;
    const QString path = folder + QStringLiteral("/state-%1.json").arg(kept);
    peers::demo::useStateFile(path);
    CampusRecord& record = peers::demo::campusRecord();
    fill(record, kept);
    // The floor: the same record written once (the best of five).
    std::vector<double> writes;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        peers::demo::saveCampusState();
        writes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    run.wholeWriteMs = *std::min_element(writes.begin(), writes.end());
    run.bytes = QFileInfo(path).size();
    // Changes as fast as they come, for a few seconds, and what they still owe the file at the end.
    const int writesBefore = peers::demo::campusStateWrites();
    QElapsedTimer timer;
    timer.start();
    qint64 changes = 0;
    // A favourite made and taken back, by turns: the campus keeps its size while it is measured.
    while (timer.elapsed() < kChangeWindowMs) {
        record.setFavourite(changes % 4 < 2 ? "10001" : "10002", QStringLiteral("p%1").arg(changes % 40),
                            changes % 2 == 0, 1800000000000LL + changes);
        ++changes;
    }
    peers::demo::flushCampusState();
    run.changesPerSecond = double(changes) * 1e9 / double(timer.nsecsElapsed());
    run.writes = peers::demo::campusStateWrites() - writesBefore;
    peers::demo::useStateFile({});
    record.clear();
    return run;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

namespace bench {

int peersRecordMain(int argc, char** argv) {
    using namespace CAMPUS_TEST_FILE;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const int sizes[] = {1000, 50000};
    std::vector<double> perSecond[2];
    for (int r = 1; r <= runs; ++r) {
        for (int s = 0; s < 2; ++s) {
            const Run run = measure(sizes[s], folder.path());
            perSecond[s].push_back(run.changesPerSecond);
            std::printf(
                "run %d, %6d kept: %9.0f changes/s with %d whole writes; the floor, one whole write of "
                "%lld bytes: %8.2f ms (%7.1f a second); a change costs 1/%.0f of a whole write\n",
                r, sizes[s], run.changesPerSecond, run.writes, static_cast<long long>(run.bytes),
                run.wholeWriteMs, 1000.0 / run.wholeWriteMs,
                run.changesPerSecond * run.wholeWriteMs / 1000.0);
            std::fflush(stdout);
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double small = median(perSecond[0]);
    const double large = median(perSecond[1]);
    std::printf("median changes/s: %.0f at 1,000 kept, %.0f at 50,000 kept; 50,000 against 1,000: %.2f\n",
                small, large, large / small);
    return 0;
}

}  // namespace bench
