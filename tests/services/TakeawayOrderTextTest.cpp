/*
 * Checks the text handling of takeaway orders in both directions. A delivery label without a year,
 * plus a time slot, becomes a full date and time relative to a given moment; an address is joined
 * from school, campus and detail and split again. The functions get all their input as arguments,
 * the current time included, so the tables need no clock or server.
 */
#include "services/TakeawayOrderText.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(TakeawayOrderTextTest, DeliveryDayTakesTheYearOfItsNextOccurrence) {
    struct Case {
        const char* now;  // local "yyyy-MM-dd HH:mm"
        const char* label;
        const char* slot;
        const char* expected;  // empty: unreadable
    };
    // On 10 September 2026, 1 September is already past, so it moves to 2027. That day is a
    // Wednesday although the label says 周二, so the weekday does not decide the year.
    const Case cases[] = {
        {"2026-09-10 10:00", "09月10日周四", "11:30", "2026-09-10 11:30"},  // today
        {"2026-09-10 10:00", "09月12日周六", "18:00", "2026-09-12 18:00"},
        {"2026-12-30 20:00", "12月31日周四", "12:00", "2026-12-31 12:00"},
        {"2026-12-30 20:00", "01月01日周五", "12:00", "2027-01-01 12:00"},  // across the new year
        {"2026-12-31 22:00", "01月02日周六", "09:05", "2027-01-02 09:05"},
        {"2027-02-27 08:00", "02月29日周二", "11:30", "2028-02-29 11:30"},  // next leap day
        {"2026-09-10 10:00", "9月1日周二", "7:30", "2027-09-01 07:30"},     // single digits
        {"2026-09-10 10:00", "09月10日", "11:30", "2026-09-10 11:30"},      // no weekday
        {"2026-09-10 10:00", "明天", "11:30", ""},
        {"2026-09-10 10:00", "13月01日周一", "11:30", ""},
        {"2026-09-10 10:00", "09月10日周四", "25:00", ""},
        {"2026-09-10 10:00", "09月10日周四", "", ""},
    };
    for (const auto& c : cases) {
        const QDateTime now = QDateTime::fromString(c.now, "yyyy-MM-dd HH:mm");
        const QDateTime moment = TakeawayOrderText::deliveryDateTime(QString::fromUtf8(c.label), c.slot, now);
        // An invalid moment is compared as an empty string, which is how the unreadable rows state
        // their expectation.
        EXPECT_EQ(moment.isValid() ? moment.toString("yyyy-MM-dd HH:mm") : QString(), QString(c.expected))
            << c.now << " " << c.label << " " << c.slot;
    }
}

TEST(TakeawayOrderTextTest, AddressDetailLosesOnlyTheLeadingSchoolAndCampus) {
    struct Case {
        const char* address;
        const char* school;
        const char* campus;
        const char* detail;
    };
    // The campus is removed only after the school: when another school leads, the address comes
    // back whole, campus included.
    const Case cases[] = {
        {"江屿大学 南湖校区 梅园3栋502", "江屿大学", "南湖校区", "梅园3栋502"},
        // the names again inside the detail stay
        {"江屿大学 南湖校区 南湖校区东门江屿大学超市旁", "江屿大学", "南湖校区",
         "南湖校区东门江屿大学超市旁"},
        {"江屿大学 南湖校区 ", "江屿大学", "南湖校区", ""},
        {"江屿大学 梅园3栋", "江屿大学", "南湖校区", "梅园3栋"},                       // no campus part
        {"东湖大学 南湖校区 梅园", "江屿大学", "南湖校区", "东湖大学 南湖校区 梅园"},  // another school
        {"梅园3栋502", "", "南湖校区", "梅园3栋502"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TakeawayOrderText::addressDetail(QString::fromUtf8(c.address), QString::fromUtf8(c.school),
                                                   QString::fromUtf8(c.campus)),
                  QString::fromUtf8(c.detail))
            << c.address;
    }
    // Round trip: addressDetail() must recover the detail from what addressText() joined.
    const QString whole = TakeawayOrderText::addressText("江屿大学", "东湖校区", "图书馆东侧");
    EXPECT_EQ(whole, QString::fromUtf8("江屿大学 东湖校区 图书馆东侧"));
    EXPECT_EQ(TakeawayOrderText::addressDetail(whole, "江屿大学", "东湖校区"),
              QString::fromUtf8("图书馆东侧"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
