// Another user's profile details against the local peers: the detail reply's own keys, the
// remark buttons by follow and remark, the remark notice, the own profile and a refused load.
#include "PeopleDetailTestFixture.h"

#include "people/GXProfileController.h"
#include "people/PeopleDetailService.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "userrows/CellForUserCenterEdit.h"
#include "userrows/GXRemarkView.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleDetailPeer;
using peers::UserCenterPeer;
using Reply = peers::HttpTestServer::Reply;

namespace {

// Pushes profile pages for a user code and reads them back through userInfo, fieldAt and the
// buttons of the first row. Replies come from local peers, so a test sets follows and faults on
// those peers first and opens the page afterwards.
class GXProfileControllerTest : public PeopleDetailTest {
protected:
    // The code is set before the push, because the tests read the loaded profile as soon as this
    // returns. An empty code loads the own profile through kGetUserInfo.
    GXProfileController* open(const QString& code) {
        auto* page = new GXProfileController();
        page->setUsercode(code);
        push(page);
        return page;
    }
    // Asks the page for row 0 of section 0 at each call, so a check made after a remark change
    // does not rely on an earlier pointer. findChild gives null for an unknown name, and the
    // callers use the result unchecked.
    static pf::Button* button(GXProfileController* page, const char* name) {
        pf::TableViewCell* cell = page->cellForRow(page->table(), pf::IndexPath::forRow(0, 0));
        cell->setParent(page->table());  // owned while the test looks at it
        return cell->findChild<pf::Button*>(QString::fromLatin1(name));
    }
};

TEST(PeopleDetailServiceTest, DetailKeysReplaceTheProfileParsersKeys) {
    const QVariantMap data{{"nameUser", "小红"},
                           {"userPhoto", "http://h/old.png"},
                           {"photoUser", "http://h/new.png"},
                           {"birthday", "1990-01-01"},
                           {"introduction", "旧的"},
                           {"mail", "old@x"},
                           {"qq", 12345},
                           {"isAttention", 1}};
    // The map mixes both sets of names: photoUser wins over userPhoto, while birthday,
    // introduction and mail stand under names that must not count. The number 12345 has to arrive
    // as text.
    const auto info = PeopleDetailService::profileFromDetail(data, "20001");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->code, "20001");
    EXPECT_EQ(info->urlHead, QUrl("http://h/new.png"));
    // Absent under this reply's names: empty, whatever the parser read.
    EXPECT_TRUE(info->birthday.isEmpty());
    EXPECT_TRUE(info->introduction.isNull());
    EXPECT_TRUE(info->mail.isEmpty());
    EXPECT_EQ(info->qq, "12345");
    EXPECT_TRUE(info->followed);
    // A missing introduction still takes one plain row, not a height of zero.
    EXPECT_DOUBLE_EQ(GXProfileController::heightForText(info->introduction), GXProfileController::kRowHeight);
}

TEST_F(GXProfileControllerTest, RemarkButtonsFollowTheFollowAndTheRemark) {
    auto* page = open(kOther);
    ASSERT_EQ(server.requests(PeopleDetailPeer::kUserDetail).size(), 1);
    EXPECT_FALSE(page->table()->isHidden());
    EXPECT_EQ(page->userInfo().name, "小红");
    EXPECT_EQ(page->userInfo().introduction, "你好");
    EXPECT_EQ(page->fieldAt(3, 0).second, "外国语学院");
    EXPECT_EQ(page->fieldAt(3, 5).second, "女");
    // Not followed, no remark: "设置备注" only, and it asks for a follow first.
    EXPECT_FALSE(button(page, "setRemark")->isHidden());
    EXPECT_TRUE(button(page, "editRemark")->isHidden());
    button(page, "setRemark")->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(toasts(), QStringList{"先关注才能设置备注"});
    EXPECT_FALSE(page->remarkView());

    // Followed: the remark view opens; a saved remark is announced and shown with the edit button.
    relations->follow(kMe, kOther);
    // The follow was made on the peer behind the first page's back, so a new page has to load it.
    page = open(kOther);
    button(page, "setRemark")->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(page->remarkView());
    EXPECT_EQ(page->remarkView()->userCode(), kOther);
    page->remarkView()->hide();
    QList<QVariantMap> notices;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("setremark"),
        [&notices](const pf::Notification& n) { notices.append(n.userInfo); });
    // Called directly in place of a save in the remark view, which keeps this part to the notice,
    // the toast and the buttons.
    page->remarkSaved(true, "同桌");
    EXPECT_EQ(toasts(), QStringList{"备注成功!"});
    EXPECT_TRUE(button(page, "setRemark")->isHidden());
    EXPECT_FALSE(button(page, "editRemark")->isHidden());
    // Cleared: announced empty, "设置备注" again.
    page->remarkSaved(true, "");
    // A failed save posts nothing: three calls in all leave two notices.
    page->remarkSaved(false, "ignored");
    pf::NotificationCenter::defaultCenter().removeObserverToken(token);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices.at(0), (QVariantMap{{"code", kOther}, {"remark", "同桌"}}));
    EXPECT_EQ(notices.at(1), (QVariantMap{{"code", kOther}, {"remark", ""}}));
    EXPECT_FALSE(button(page, "setRemark")->isHidden());
    EXPECT_TRUE(button(page, "editRemark")->isHidden());
    flush();
}

TEST_F(GXProfileControllerTest, OwnProfileAndARefusedLoad) {
    auto* own = open({});
    ASSERT_EQ(server.requests(UserCenterPeer::kGetUserInfo).size(), 1);
    EXPECT_EQ(server.requests(UserCenterPeer::kGetUserInfo).first().method, "GET");
    EXPECT_FALSE(own->table()->isHidden());
    details->setFault(PeopleDetailPeer::kUserDetail, Reply::envelope(0, 1, "用户不存在"));
    // Reading the toasts also empties them, so the next check sees only the refused load.
    toasts();
    auto* page = open(kOther);
    EXPECT_EQ(toasts(), QStringList{"用户不存在"});
    // The table shows even after a refusal, with an empty name and the fallback text in the sex
    // row.
    EXPECT_FALSE(page->table()->isHidden());
    EXPECT_TRUE(page->userInfo().name.isEmpty());
    EXPECT_EQ(page->fieldAt(3, 5).second, "未知");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
