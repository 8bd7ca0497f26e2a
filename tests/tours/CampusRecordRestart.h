#pragma once

// The campus of the table of CampusRecordTest.cpp after a restart of the peers: every read of
// every row, read once more when all the rows' actions are done, must read the same after the
// peers started again from their state file.
#include "CampusRecordReads.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <functional>
#include <span>
#include <string>

namespace campus_record_reads {

// The times the demo gives from the clock, not from what anybody did: a live event's begin and
// end from the moment the peers started, a list's update time and a page's time stamp from the
// moment of the answer. Such a time may move on by as long as the peers ran.
inline bool clockMoved(const std::string& path, const QJsonValue& was, const QJsonValue& is, qint64 took) {
    static const char* const kClockKeys[] = {".timeBegin", ".timeEnd", ".updateTime"};
    const bool clockKey = std::any_of(std::begin(kClockKeys), std::end(kClockKeys),
                                      [&](const char* key) { return path.ends_with(key); });
    // An answer's own time stamp (a live event's page) is the moment it was given.
    if (!clockKey && path != "data.timestamp") return false;
    const qint64 from = was.toVariant().toLongLong();
    const qint64 to = is.toVariant().toLongLong();
    return from > 0 && to >= from && to - from <= took;
}

// Where two answers first part, as "path: was … is …"; empty when they are equal (a time of the
// clock may have moved on by up to took milliseconds).
inline std::string firstDifference(const QJsonValue& was, const QJsonValue& is, qint64 took,
                                   const std::string& path = "data") {
    if (was == is || clockMoved(path, was, is, took)) return {};
    const auto shown = [](const QJsonValue& v) {
        std::string out = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
        out = out.substr(1, out.size() - 2);
        return out.size() > 160 ? out.substr(0, 160) + "…" : out;
    };
    if (was.isObject() && is.isObject()) {
        const QJsonObject a = was.toObject();
        const QJsonObject b = is.toObject();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return path + "." + it.key().toStdString() + ": gone";
            const std::string inner =
                firstDifference(it.value(), b.value(it.key()), took, path + "." + it.key().toStdString());
            if (!inner.empty()) return inner;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()))
                return path + "." + it.key().toStdString() + ": new, " + shown(it.value());
        return {};
    }
    if (was.isArray() && is.isArray()) {
        const QJsonArray a = was.toArray();
        const QJsonArray b = is.toArray();
        for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
            const std::string inner =
                firstDifference(a.at(i), b.at(i), took, path + "[" + std::to_string(i) + "]");
            if (!inner.empty()) return inner;
        }
        if (a.size() == b.size()) return {};
        const QJsonValue extra = a.size() > b.size() ? a.at(b.size()) : b.at(a.size());
        return path + ": " + std::to_string(a.size()) + " entries, then " + std::to_string(b.size()) +
               (a.size() > b.size() ? "; gone: " : "; new: ") + shown(extra);
    }
    return path + ": was " + shown(was) + ", is " + shown(is);
}

// Reads every read of every row, restarts the peers (restart: false when they did not start
// again; the students' sessions of the platform are theirs to forget) and reads them all again:
// a read that differs names its row, the read and where it parts. took runs since the peers
// first started: a time of the clock may move on by as much.
inline void readsOutliveRestart(std::span<const Row> rows, const std::function<QJsonObject(const Ask&)>& ask,
                                const std::function<bool()>& restart, const QElapsedTimer& took) {
    QList<QList<QJsonValue>> before;
    for (const Row& row : rows) {
        QList<QJsonValue>& reads = before.emplace_back();
        for (const Read& read : row.reads) reads.append(ask(read.ask).value("data"));
    }
    ASSERT_TRUE(restart()) << "the demo peers did not start again from their state file";
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        for (qsizetype i = 0; i < row.reads.size(); ++i) {
            const Read& read = row.reads.at(i);
            const QJsonValue after = ask(read.ask).value("data");
            const std::string differs = firstDifference(before.at(r).at(i), after, took.elapsed());
            if (!differs.empty())
                ADD_FAILURE() << "after a restart, row \"" << row.endpoint << "\", read \"" << read.what
                              << "\": " << differs;
        }
    }
}

}  // namespace campus_record_reads
