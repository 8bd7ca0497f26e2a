// The blacklist row: the button's title follows the user's blacklist state, a tap reports the row.
#include "userrows/BlackListCell.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "users/GXUserSocial.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

// Notes the code of the user held by the reporting cell, so the test sees which row was tapped and
// how often.
class DefriendRecorder final : public BlackListCellDelegate {
public:
    void blackListCellDidDefriendButtonClicked(BlackListCell* cell) override {
        tapped << cell->user().code();
    }
    QStringList tapped;
};

TEST(BlackListRowTest, ButtonTitleFollowsTheBlacklistAndReportsTheRow) {
    GXUserSocial user =
        GXUserSocial::socialUserFromDic(QVariantMap{{"codeUser", "u7"}, {"nameUser", "阿杰"}});
    user.setSignature("签名");
    DefriendRecorder recorder;
    BlackListCell cell;
    cell.setDelegate(&recorder);
    // One cell is loaded twice, so the second pass also checks that the earlier title is
    // overwritten.
    for (const bool defriended : {true, false}) {
        user.setDefriended(defriended);
        // Loaded again after each change, as the title is expected to follow the state at loading
        // time.
        cell.loadUser(user);
        EXPECT_EQ(cell.btnDefriend()->title(), defriended ? "解除黑名单" : "拉入黑名单");
        EXPECT_TRUE(cell.ivCertification()->isHidden());
    }
    EXPECT_EQ(cell.labName()->text(), "阿杰");
    cell.btnDefriend()->sendActions(pf::Control::TouchUpInside);
    // Exactly one entry, so the two loads did not attach the action twice.
    EXPECT_EQ(recorder.tapped, QStringList{"u7"});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
