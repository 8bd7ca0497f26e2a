// A state write encodes a copy of the campus record on its own thread while the record goes on
// changing: each write is the whole campus as it was at one moment, and the copy's share of the
// comments goes back to the record under the record's lock, so a change made after the write let go
// of it never touches what the write was still reading. (This file needs the record alone: a
// ThreadSanitizer build of it with the record's sources shows what the ordinary run cannot.)
#include "demo/CampusRecord.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::demo::CampusRecord;

CampusRecord::Comment numbered(int n) {
    CampusRecord::Comment c;
    c.id = QStringLiteral("w%1").arg(n);
    c.author = n % 2 ? QStringLiteral("a") : QStringLiteral("b");
    c.targetId = QStringLiteral("p%1").arg(n % 7);
    c.timestamp = 1000 + n;
    c.content = QStringLiteral("第%1条评论").arg(n);
    return c;
}

TEST(CampusRecord, AStateWriteEncodesOneMomentOfTheCampusWhileTheRecordChanges) {
    constexpr int kKept = 200;
    constexpr int kWrites = 12;
    CampusRecord record;
    for (int n = 0; n < kKept; ++n) record.addComment(numbered(n));
    // Each change adds the next comment, then its author takes back the oldest: the record holds a
    // run of numbered comments, kKept or one more, its first number moving on. A change as every
    // other write begins (while it copies and encodes), and one after each write (once it let go of
    // its copy): after a write that no change met, the first change finds the comments shared with
    // nobody. The counts the two threads share (a write waits for the change after the one before)
    // order nothing between them: what orders a change after a write is the record's own lock, or
    // nothing. (Few comments: ThreadSanitizer forgets what a thread read long before.)
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    std::atomic<int> changedAfter{0};  // the writes a change followed
    std::vector<QByteArray> writes;
    std::thread writer([&] {
        for (int i = 0; i < kWrites; ++i) {
            begun.fetch_add(1, std::memory_order_relaxed);
            writes.push_back(record.toJsonBytes());
            ended.fetch_add(1, std::memory_order_relaxed);
            // The next write begins once the record changed after this one.
            while (changedAfter.load(std::memory_order_relaxed) <= i) std::this_thread::yield();
        }
    });
    int next = kKept;
    const auto change = [&] {
        record.addComment(numbered(next));
        const CampusRecord::Comment oldest = numbered(next - kKept);
        EXPECT_TRUE(record.removeComment(oldest.id, oldest.author));
        ++next;
    };
    int changes = 0;
    for (int seenBegun = 0, seenEnded = 0; seenEnded < kWrites;) {
        if (const int now = begun.load(std::memory_order_relaxed); now != seenBegun) {
            seenBegun = now;
            if (now % 2 == 0) {
                change();
                ++changes;
            }
        }
        if (const int now = ended.load(std::memory_order_relaxed); now != seenEnded) {
            seenEnded = now;
            change();
            ++changes;
            changedAfter.store(now, std::memory_order_relaxed);
        }
    }
    writer.join();
    ASSERT_GE(changes, kWrites);
    ASSERT_EQ(int(writes.size()), kWrites);
    for (std::size_t w = 0; w < writes.size(); ++w) {
        SCOPED_TRACE(w);
        const QJsonArray comments = QJsonDocument::fromJson(writes[w]).object().value("comments").toArray();
        ASSERT_TRUE(comments.size() == kKept || comments.size() == kKept + 1) << comments.size();
        const int first = comments.first().toObject().value("id").toString().mid(1).toInt();
        for (qsizetype k = 0; k < comments.size(); ++k) {
            const QJsonObject o = comments.at(k).toObject();
            const CampusRecord::Comment expected = numbered(first + int(k));
            ASSERT_EQ(o.value("id").toString(), expected.id) << "at " << k;
            ASSERT_EQ(o.value("content").toString(), expected.content) << "at " << k;
        }
    }
    // The record after all of it: the last run of comments, each of them once.
    const QJsonArray now = record.toJson().value("comments").toArray();
    ASSERT_EQ(now.size(), kKept);
    EXPECT_EQ(now.first().toObject().value("id").toString(), numbered(next - kKept).id);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
