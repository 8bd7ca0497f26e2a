// People followed at once are one change of the record: the rules' keeper is given one copy with
// all of them and the change is told once, or, refused, the record and what the state file is
// written from stay as they were.
#include "demo/CampusRecord.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::demo::CampusRecord;

TEST(CampusRecord, PeopleFollowedAtOnceAreOneChangeMadeWholeOrNotAtAll) {
    const QStringList none;
    const struct {
        const char* what;
        bool keeperTakes;
        QList<QPair<QString, qint64>> named;
        QStringList given;    // whom "a" follows in each copy the keeper was given, newest first
        QStringList follows;  // whom "a" follows after
    } cases[] = {
        {"three, taken", true, {{"b", 2}, {"c", 3}, {"d", 4}}, {"d", "c", "b", "x"}, {"d", "c", "b", "x"}},
        {"three, refused", false, {{"b", 2}, {"c", 3}, {"d", 4}}, {"d", "c", "b", "x"}, {"x"}},
        {"one followed already, themself and one named twice",
         true,
         {{"x", 2}, {"a", 3}, {"b", 4}, {"b", 5}},
         {"b", "x"},
         {"b", "x"}},
        {"only one followed already", false, {{"x", 2}}, none, {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CampusRecord record;
        ASSERT_TRUE(record.follow("a", "x", 1));
        const QByteArray before = record.toJsonBytes();
        QStringList given;
        record.keepRulesWith([&](const CampusRecord& after) {
            for (const CampusRecord::Follow& f : after.followsOf("a")) given << f.to;
            return c.keeperTakes;
        });
        int told = 0;
        record.onChange([&] { ++told; });

        const bool made = c.follows.size() > 1;
        EXPECT_EQ(record.followAll("a", c.named), made || c.given.isEmpty());
        EXPECT_EQ(given, c.given) << "the copies the keeper was given";
        EXPECT_EQ(told, made ? 1 : 0) << "changes told (each marks the state file)";
        QStringList follows;
        for (const CampusRecord::Follow& f : record.followsOf("a")) follows << f.to;
        EXPECT_EQ(follows, c.follows);
        if (!made) {
            EXPECT_EQ(record.toJsonBytes(), before) << "what the state file is written from moved";
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
