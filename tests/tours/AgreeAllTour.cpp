// 全部同意 in 申请处理 of a circle with room for 13 of its 15 applicants, on the phones of the
// vice-owner who answers and of an applicant: the answer's words, the two left out as the only
// rows, the member count on the circle's page and on its row of 我的圈子 going back, and the
// admitted applicant's own 我的圈子.
#include "TourSteps.h"

#include "circles/CellForCircleMemberApplyList.h"
#include "circles/GXCircleApplyListViewController.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleRootCell.h"
#include "demo/CampusRecord.h"
#include "demo/CircleCounts.h"
#include "demo/CircleRules.h"
#include "platform/Button.h"
#include "platform/Label.h"

namespace {
namespace CAMPUS_TEST_FILE {

using Standing = peers::demo::CampusRecord::Standing;

class AgreeAllTour : public tour_steps::StepsTour {
protected:
    // The page's member count as it reads ("N人").
    QString shownMembers() {
        return circlePage() ? circlePage()->viewDetails()->labMember()->text() : QString();
    }
    // The names of the application rows on show, top to bottom.
    QStringList rowNames() {
        QStringList names;
        for (pf::View* view : driver().findAll("CellForCircleMemberApplyList"))
            if (auto* cell = qobject_cast<CellForCircleMemberApplyList*>(view))
                names << cell->lblName()->text();
        return names;
    }
    // The counts line of the circle's row in 我的圈子 ("帖子 … | 成员 N"); empty when none shows.
    QString rowInfo(const QString& circle) {
        for (pf::View* view : driver().findAll("GXCircleRootCell"))
            if (auto* row = qobject_cast<GXCircleRootCell*>(view); row && row->labName()->text() == circle)
                return row->labInfo()->text();
        return {};
    }
};

TEST_F(AgreeAllTour, TheAdmittedLeaveTheListTheLeftOutStayWithTheJoinsWordsAndTheCountsFollow) {
    // 摄影协会 (32) takes applications; the student (小明) is its vice-owner. Its three applicants of
    // the demo, then 小红, then eleven more; 51 members: room for 13.
    const QString id = QStringLiteral("32");
    const QString circle = QStringLiteral("摄影协会");
    peers::demo::CampusRecord& record = peers::demo::campusRecord();
    record.setStanding(id, QStringLiteral("10002"), Standing::Applicant, QStringLiteral("我也喜欢拍照"));
    QStringList later;
    for (int i = 0; i < 11; ++i) {
        later << QString::number(29101 + i);
        record.setStanding(id, later.last(), Standing::Applicant, QStringLiteral("想加入"));
    }
    const int room = 13;
    for (int i = 1; peers::demo::circleMemberCount(id) < peers::demo::CircleRules::kMemberCap - room; ++i)
        record.setStanding(id, QString::number(29000 + i), Standing::Member);
    const int applying = int(record.peopleOf(id, Standing::Applicant).size());
    ASSERT_EQ(applying, 15);
    const QStringList leftOut = later.mid(later.size() - 2);

    openMyCircle(circle);
    if (HasFatalFailure()) return;
    EXPECT_EQ(shownMembers(), QStringLiteral("51人")) << describe();
    ASSERT_TRUE(circlePage() && circlePage()->viewDetails());
    pf::Button* more = circlePage()->viewDetails()->btnMore();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(more); })) << describe();
    driver().tap(more);
    ASSERT_TRUE(driver().tap(QStringLiteral("申请处理"))) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleApplyListViewController")) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("小红"))) << describe();
    auto* list = qobject_cast<GXCircleApplyListViewController*>(driver().screen());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->numberOfRows(list->tableView(), 0), applying);

    ASSERT_TRUE(driver().tap(QStringLiteral("全部同意"))) << describe();
    EXPECT_TRUE(toasted(QStringLiteral("该圈子已超出人数限制，无法加入")))
        << driver().toasts().join(' ').toStdString();
    driver().settle(1000);
    // Only the two left out are rows now, their buttons there to answer them again.
    EXPECT_EQ(rowNames(), leftOut) << describe();
    EXPECT_EQ(list->numberOfRows(list->tableView(), 0), 2);
    EXPECT_FALSE(driver().find(QStringLiteral("小红"))) << describe();

    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
    const QString members = QStringLiteral("%1人").arg(peers::demo::CircleRules::kMemberCap);
    driver().waitFor([&] { return shownMembers() == members; });
    EXPECT_EQ(shownMembers(), members) << describe();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return !rowInfo(circle).isEmpty(); })) << describe();
    EXPECT_TRUE(rowInfo(circle).endsWith(QStringLiteral("成员 %1").arg(peers::demo::CircleRules::kMemberCap)))
        << rowInfo(circle).toStdString();

    // 小红 was admitted: her 我的圈子 lists the circle, whose page counts her among its members.
    relaunchAs(QStringLiteral("student2"));
    openMyCircle(circle);
    if (HasFatalFailure()) return;
    EXPECT_EQ(shownMembers(), members) << describe();
    pf::Button* post = circlePage()->viewDetails()->btnPost();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(post); })) << describe();
    driver().tap(post);
    EXPECT_TRUE(waitForScreen("PostController")) << describe();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
