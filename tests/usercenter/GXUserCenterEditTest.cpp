// The profile editor against the local user-centre peer: loading, the per-field rules and saves,
// the birthday sent along, typing filters, and saves that fail or succeed one after the other.
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "usercenter/GXUserCenterEditViewController.h"
#include "usercenter/GXUserCenterModel.h"
#include "usercenter/UserCenterScreenTest.h"

#include <QJsonObject>

using peers::UserCenterPeer;
using Reply = peers::HttpTestServer::Reply;

namespace edit_tests {

class GXUserCenterEditTest : public usercenter_testing::UserCenterScreenTest {
protected:
    GXUserCenterEditViewController* open(const QJsonObject& profile) {
        peer->setProfile(kMe, profile);
        return push(new GXUserCenterEditViewController());
    }
    // Types text into the row's field as a user does and leaves it.
    void edit(GXUserCenterEditViewController* screen, const pf::IndexPath& row, const QString& text) {
        pf::TextField* field = screen->fieldAt(row);
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        field->clearForTesting();
        if (!text.isEmpty()) field->typeForTesting(text);
        field->resignFirstResponder();
        settle();
    }
    // The fields of the last save, in wire order.
    QStringList lastSave() {
        QStringList fields;
        const auto saves = server.requests(UserCenterPeer::kSaveUserInfo);
        if (saves.isEmpty()) return fields;
        for (const auto& [name, value] : saves.last().formFields) fields << name + "=" + value;
        return fields;
    }
    int saves() { return int(server.requests(UserCenterPeer::kSaveUserInfo).size()); }
};

TEST_F(GXUserCenterEditTest, NicknameRulesAndTheBirthdaySentAlong) {
    GXUserCenterEditViewController* screen = open(
        QJsonObject{{"nameUser", "小明同学"}, {"birthday", "1994-05-06"}, {"qq", 12345}, {"codeSex", 1}});
    EXPECT_EQ(screen->userInfo().name, "小明同学");
    EXPECT_EQ(screen->fieldAt({3, 0})->text(), "12345");
    struct Case {
        const char* text;
        const char* toast;  // empty: saved
    };
    const Case cases[] = {
        {"abc", "昵称长度应为4-10"},
        {"六个汉字太长了", "昵称长度应为4-10"},
        {"ab-cd", "昵称仅支持中文、字母、数字以及\"_\"。"},
        {"小红", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        server.clearRecord();
        toasts();
        edit(screen, {0, 0}, QString::fromUtf8(c.text));
        if (*c.toast) {
            EXPECT_EQ(saves(), 0);
            EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(c.toast)});
            EXPECT_EQ(screen->userInfoEditing().name, QString::fromUtf8(c.text));
        } else {
            EXPECT_EQ(lastSave(), QStringList({"birthday=1994-05-06", "nameUser=小红"}));
            EXPECT_EQ(toasts(), QStringList{"修改成功"});
            EXPECT_EQ(screen->userInfo().name, "小红");
        }
    }
    // Leaving the field unchanged sends nothing; an e-mail always goes, empty too.
    server.clearRecord();
    edit(screen, {0, 0}, QStringLiteral("小红"));
    EXPECT_EQ(saves(), 0);
    edit(screen, {3, 1}, QString());
    EXPECT_EQ(lastSave(), QStringList({"birthday=1994-05-06", "mail="}));
    edit(screen, {3, 1}, QStringLiteral("bad@address"));
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(toasts().last(), "您输入的邮箱格式不正确。");
}

TEST_F(GXUserCenterEditTest, TypingFiltersAndTheLoginName) {
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"}});
    pf::TextField* qq = screen->fieldAt({3, 0});
    ASSERT_TRUE(qq->becomeFirstResponder());
    qq->typeForTesting(QStringLiteral("12a"));
    EXPECT_EQ(qq->text(), "");
    for (int i = 0; i < 16; ++i) qq->typeForTesting(QStringLiteral("1"));
    EXPECT_EQ(qq->text().size(), 15);
    qq->resignFirstResponder();
    settle();
    // A profile without a birthday sends an empty one.
    EXPECT_EQ(lastSave(), QStringList({"birthday=", "qq=111111111111111"}));

    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("x"),
                                                       QStringLiteral("autologinpassword"));
    edit(screen, {0, 0}, QStringLiteral("新名字"));
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loingName")), "新名字");
}

TEST_F(GXUserCenterEditTest, AFailedSaveStaysChangedAfterAnotherFieldIsSaved) {
    GXUserCenterEditViewController* screen =
        open(QJsonObject{{"nameUser", "小明同学"}, {"qq", "1"}, {"mobile", "139"}});
    peer->setFault(UserCenterPeer::kSaveUserInfo, Reply::envelope(0, 1, "QQ号已被占用"));
    edit(screen, {3, 0}, QStringLiteral("222"));
    EXPECT_EQ(toasts(), QStringList{"QQ号已被占用"});
    EXPECT_EQ(screen->userInfoEditing().qq, "222");
    EXPECT_EQ(screen->userInfo().qq, "1");
    peer->setFault(UserCenterPeer::kSaveUserInfo, std::nullopt);
    edit(screen, {3, 2}, QStringLiteral("13900000000"));
    EXPECT_EQ(lastSave(), QStringList({"birthday=", "mobile=13900000000"}));
    // The refused field is still a change: leaving it again sends it.
    EXPECT_EQ(screen->userInfo().qq, "1");
    server.clearRecord();
    edit(screen, {3, 0}, QStringLiteral("222"));
    EXPECT_EQ(lastSave(), QStringList({"birthday=", "qq=222"}));
    EXPECT_EQ(peer->profileOf(kMe).value("qq").toString(), "222");
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(GXUserCenterEditTest, ASlowAcceptedSaveMarksWhatItSentNotWhatALaterRefusedEditHolds) {
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"}});
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("x"),
                                                       QStringLiteral("autologinpassword"));
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("old@campus.local"),
                                                       QStringLiteral("loingName"));
    auto model = GXUserCenterModel::modelFromData(QVariantMap{{"nameUser", "小明同学"}});
    GXUserCenterModel::setCurrentSource([&model] { return model.get(); });
    // The first save is taken after a while; the second, sent meanwhile, is refused at once.
    server.replySequence("POST", UserCenterPeer::kSaveUserInfo,
                         {Reply::ok().delay(300), Reply::envelope(0, 1, "昵称已被占用")});
    const auto type = [&](const QString& text) {
        pf::TextField* field = screen->fieldAt({0, 0});
        ASSERT_TRUE(field->becomeFirstResponder());
        field->clearForTesting();
        field->typeForTesting(text);
        field->resignFirstResponder();
    };
    type(QStringLiteral("慢的名字"));
    type(QStringLiteral("拒绝名字"));
    settle();
    EXPECT_EQ(saves(), 2);
    // Saved is what the accepted request sent; the refused edit still shows as a change.
    EXPECT_EQ(screen->userInfo().name, "慢的名字");
    EXPECT_EQ(screen->userInfoEditing().name, "拒绝名字");
    EXPECT_EQ(model->mdlNameUser, "慢的名字");
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loingName")), "慢的名字");
    GXUserCenterModel::setCurrentSource({});
}

}  // namespace edit_tests
