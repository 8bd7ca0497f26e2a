// The profile editor against the local user-centre peer: loading, the per-field rules and saves,
// the birthday sent along, typing filters, and saves that fail or succeed one after the other.
#include "kit/GXAppContext.h"
#include "platform/ActionSheet.h"
#include "platform/DatePicker.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "services/GXDistrict.h"
#include "session/GXAcademy.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXUserCenterEditViewController.h"
#include "usercenter/UserCenterScreenTest.h"
#include "userrows/GXAcademyController.h"

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::UserCenterPeer;
using Reply = peers::HttpTestServer::Reply;

namespace edit_tests {

// Fixture for the editor tests. Saves are judged by what the server recorded: saves() counts and
// lastSave() reads the requests kept since the last server.clearRecord(), so a test that expects a
// fresh count has to clear the record first.
class GXUserCenterEditTest : public usercenter_testing::UserCenterScreenTest {
protected:
    // The profile is handed to the peer before the screen is pushed, so that the load finds it.
    // The tests read the loaded values as soon as this returns.
    GXUserCenterEditViewController* open(const QJsonObject& profile) {
        peer->setProfile(kMe, profile);
        return push(new GXUserCenterEditViewController());
    }
    // Types text into the row's field as a user does and leaves it.
    void edit(GXUserCenterEditViewController* screen, const pf::IndexPath& row, const QString& text) {
        // A failing ASSERT returns from this helper, not from the calling test, which then goes on
        // with its own checks. It also requires the helper to return void.
        pf::TextField* field = screen->fieldAt(row);
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        field->clearForTesting();
        if (!text.isEmpty()) field->typeForTesting(text);
        // Leaving the field is what starts the rule check and the save; settle() then lets the
        // reply arrive before the caller looks at the outcome.
        field->resignFirstResponder();
        settle();
    }
    // The fields of the last save, in wire order.
    QStringList lastSave() {
        QStringList fields;
        const auto saves = server.requests(UserCenterPeer::kSaveUserInfo);
        // QList::last() must not be called on an empty list. With no save recorded the result is
        // an empty list, so a comparison with expected fields fails in the normal way.
        if (saves.isEmpty()) return fields;
        // The order of the fields is kept, so comparing with birthday=1994-05-06 followed by
        // nameUser=小红 checks the order on the wire as well as the values.
        for (const auto& [name, value] : saves.last().formFields) fields << name + "=" + value;
        return fields;
    }
    int saves() { return int(server.requests(UserCenterPeer::kSaveUserInfo).size()); }
};

// Runs the nickname rules on one open screen, then uses the name saved last to check that an
// unchanged field stays silent. The order of the steps matters, because each starts from the
// record the previous one left.
TEST_F(GXUserCenterEditTest, NicknameRulesAndTheBirthdaySentAlong) {
    GXUserCenterEditViewController* screen = open(
        QJsonObject{{"nameUser", "小明同学"}, {"birthday", "1994-05-06"}, {"qq", 12345}, {"codeSex", 1}});
    EXPECT_EQ(screen->userInfo().name, "小明同学");
    // An index path is section, then row: {0, 0} is the nickname, {3, 0} the QQ number, {3, 1} the
    // e-mail and {3, 2} the phone. The QQ number arrives here as a JSON number and has to be shown
    // as text.
    EXPECT_EQ(screen->fieldAt({3, 0})->text(), "12345");
    struct Case {
        const char* text;
        const char* toast;  // empty: saved
    };
    // The length cases fit a count of two for a Chinese character and one for a Latin letter: abc
    // is 3 and too short, seven Chinese characters make 14 and are too long, 小红 makes 4 and
    // passes. The name ab-cd has a valid length of 5 and fails on the hyphen alone.
    const Case cases[] = {
        {"abc", "昵称长度应为4-10"},
        {"六个汉字太长了", "昵称长度应为4-10"},
        {"ab-cd", "昵称仅支持中文、字母、数字以及\"_\"。"},
        {"小红", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        server.clearRecord();
        // Called for its effect, the result being dropped: toasts of the previous case must not be
        // counted in the comparison below.
        toasts();
        edit(screen, {0, 0}, QString::fromUtf8(c.text));
        // Tests the first character, so an empty string, which starts with the terminating zero,
        // selects the saved branch.
        if (*c.toast) {
            EXPECT_EQ(saves(), 0);
            EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(c.toast)});
            // A refused name stays in the edited copy although nothing was sent, so the user can
            // go on correcting it.
            EXPECT_EQ(screen->userInfoEditing().name, QString::fromUtf8(c.text));
        } else {
            EXPECT_EQ(lastSave(), QStringList({"birthday=1994-05-06", "nameUser=小红"}));
            EXPECT_EQ(toasts(), QStringList{"修改成功"});
            EXPECT_EQ(screen->userInfo().name, "小红");
        }
    }
    // Leaving the field unchanged sends nothing; an e-mail always goes, empty too.
    server.clearRecord();
    // This is the name the last case of the loop saved. If another case came last, this edit would
    // be a real change and would be sent.
    edit(screen, {0, 0}, QStringLiteral("小红"));
    EXPECT_EQ(saves(), 0);
    edit(screen, {3, 1}, QString());
    EXPECT_EQ(lastSave(), QStringList({"birthday=1994-05-06", "mail="}));
    edit(screen, {3, 1}, QStringLiteral("bad@address"));
    // The count is still the 1 of the empty e-mail above, so the malformed address was stopped
    // before any request.
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(toasts().last(), "您输入的邮箱格式不正确。");
}

// Filters act while the user types and so are tested through the field itself; the save rules come
// into play only once the field is left.
TEST_F(GXUserCenterEditTest, TypingFiltersAndTheLoginName) {
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"}});
    pf::TextField* qq = screen->fieldAt({3, 0});
    ASSERT_TRUE(qq->becomeFirstResponder());
    // The three characters are offered as one change, so the letter makes the whole change fail.
    // The field stays empty and does not keep 12.
    qq->typeForTesting(QStringLiteral("12a"));
    EXPECT_EQ(qq->text(), "");
    // Sixteen digits typed one at a time: the first fifteen are taken and the sixteenth is
    // refused, which leaves a length of 15.
    for (int i = 0; i < 16; ++i) qq->typeForTesting(QStringLiteral("1"));
    EXPECT_EQ(qq->text().size(), 15);
    qq->resignFirstResponder();
    settle();
    // A profile without a birthday sends an empty one.
    EXPECT_EQ(lastSave(), QStringList({"birthday=", "qq=111111111111111"}));

    // Stored before the rename, because the accepted save that follows is expected to write the
    // new nickname under loingName.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("x"),
                                                       QStringLiteral("autologinpassword"));
    edit(screen, {0, 0}, QStringLiteral("新名字"));
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loingName")), "新名字");
}

// The editor keeps two records: userInfo() is what the server accepted, userInfoEditing() what the
// user entered. A field counts as changed while the two differ, and this test follows one such
// difference through a refusal, another field's save and a second try.
TEST_F(GXUserCenterEditTest, AFailedSaveStaysChangedAfterAnotherFieldIsSaved) {
    GXUserCenterEditViewController* screen =
        open(QJsonObject{{"nameUser", "小明同学"}, {"qq", "1"}, {"mobile", "139"}});
    // The fault stays in force for saves until it is set to nullopt below.
    peer->setFault(UserCenterPeer::kSaveUserInfo, Reply::envelope(0, 1, "QQ号已被占用"));
    edit(screen, {3, 0}, QStringLiteral("222"));
    EXPECT_EQ(toasts(), QStringList{"QQ号已被占用"});
    EXPECT_EQ(screen->userInfoEditing().qq, "222");
    EXPECT_EQ(screen->userInfo().qq, "1");
    peer->setFault(UserCenterPeer::kSaveUserInfo, std::nullopt);
    edit(screen, {3, 2}, QStringLiteral("13900000000"));
    // A save carries the birthday and the field just left. The pending QQ number 222 is not sent
    // along with the phone number.
    EXPECT_EQ(lastSave(), QStringList({"birthday=", "mobile=13900000000"}));
    // The refused field is still a change: leaving it again sends it.
    EXPECT_EQ(screen->userInfo().qq, "1");
    server.clearRecord();
    // The same text as the refused edit is typed again. It is sent because it is compared with the
    // saved 1, not with the 222 already in the edited copy.
    edit(screen, {3, 0}, QStringLiteral("222"));
    EXPECT_EQ(lastSave(), QStringList({"birthday=", "qq=222"}));
    EXPECT_EQ(peer->profileOf(kMe).value("qq").toString(), "222");
    // The indicator count is back at zero, so the refused save released its share just as the
    // accepted ones did.
    EXPECT_EQ(GXActivity::counter(), 0);
}

// Two saves overlap and their replies come in reverse order: the second is refused at once, the
// first accepted after 300 ms. By then the edited copy holds the second name, so a success handler
// that copied from it would record 拒绝名字 as saved.
TEST_F(GXUserCenterEditTest, ASlowAcceptedSaveMarksWhatItSentNotWhatALaterRefusedEditHolds) {
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"}});
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("x"),
                                                       QStringLiteral("autologinpassword"));
    // Starts from a different value, so the check at the end can tell that the accepted save
    // rewrote it.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("old@campus.local"),
                                                       QStringLiteral("loingName"));
    auto model = GXUserCenterModel::modelFromData(QVariantMap{{"nameUser", "小明同学"}});
    // The source hands out a raw pointer to the local model, through a reference to the local
    // variable. It has to be replaced before this function returns, which the last line does.
    GXUserCenterModel::setCurrentSource([&model] { return model.get(); });
    // The first save is taken after a while; the second, sent meanwhile, is refused at once.
    server.replySequence("POST", UserCenterPeer::kSaveUserInfo,
                         {Reply::ok().delay(300), Reply::envelope(0, 1, "昵称已被占用")});
    // Unlike edit(), this does not settle after leaving the field; otherwise the first save would
    // be answered before the second was sent.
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
    // The current user's model and the stored login name follow the accepted request too, not the
    // text now in the field.
    EXPECT_EQ(model->mdlNameUser, "慢的名字");
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loingName")), "慢的名字");
    GXUserCenterModel::setCurrentSource({});
}

// The shell the editor asks to reload the current user after a save.
class ReloadCountingShell final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    // Notes each call as a pair of showProgress and force and loads nothing, so a test can check
    // both how often and in what way a reload was asked for.
    void acquireCurrentUser(bool showProgress, bool force) override {
        reloads << QPair<bool, bool>(showProgress, force);
    }
    QList<QPair<bool, bool>> reloads;
};

// The e-mail and phone fields take only their characters, up to their lengths; deleting always
// goes. Only this table's fields are filtered.
TEST_F(GXUserCenterEditTest, EmailAndPhoneFilters) {
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"}});
    struct Case {
        const char* name;
        pf::IndexPath row;
        QString start;
        QString typed;
        bool taken;
    };
    // The limits are tested from both sides. For mail 39 + 1 = 40 characters pass and 40 + 1 = 41
    // do not; for the phone 10 + 1 = 11 digits pass and 11 + 1 = 12 do not.
    const QList<Case> cases = {
        {"mail letter", {3, 1}, "", "a", true},
        {"mail at sign", {3, 1}, "a", "@", true},
        {"mail dot", {3, 1}, "a@b", ".", true},
        {"mail digit", {3, 1}, "", "7", true},
        {"mail Chinese", {3, 1}, "a", "中", false},
        {"mail space", {3, 1}, "a", " ", false},
        {"mail 40th character", {3, 1}, QString(39, 'a'), "b", true},
        {"mail 41st character", {3, 1}, QString(40, 'a'), "b", false},
        {"phone digit", {3, 2}, "139", "0", true},
        {"phone letter", {3, 2}, "139", "a", false},
        {"phone plus", {3, 2}, "", "+", false},
        {"phone 11th digit", {3, 2}, "1390000000", "0", true},
        {"phone 12th digit", {3, 2}, "13900000000", "0", false},
        {"nickname anything", {0, 0}, "", "中 a+", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::TextField* field = screen->fieldAt(c.row);
        ASSERT_TRUE(field);
        field->setText(c.start);
        // A range is a position and a length. Length 0 at the end of the text means appending: for
        // the start text 139 it is {3, 0}. The deletion below covers {0, 3} and replaces it with
        // nothing.
        const pf::TextRange end{int(c.start.size()), 0};
        EXPECT_EQ(screen->textFieldShouldChangeCharacters(field, end, c.typed), c.taken);
        // Deleting is always allowed.
        EXPECT_TRUE(screen->textFieldShouldChangeCharacters(field, {0, int(c.start.size())}, QString()));
    }
    // This field belongs to no row. The character offered is one the mail field refuses above, so
    // the answer shows that the mail rule was not applied.
    pf::TextField stranger;
    EXPECT_TRUE(screen->textFieldShouldChangeCharacters(&stranger, {0, 0}, "中"));
}

// The school rows: the department chooser gets the profile's department code; the pickers' answers
// save their field (the year always, the others only when changed); every accepted save reloads the
// current user without progress, replacing a running reload.
TEST_F(GXUserCenterEditTest, PickerRowsSaveTheirFieldAndForceTheUserReload) {
    ReloadCountingShell shell;
    // The shared context points to a local object, so it is set back to null at the end of the
    // test, before the shell is destroyed.
    GXAppContext::setShared(&shell);
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"},
                                                              {"nameDepartment", "计算机学院"},
                                                              {"codeDepartment", "0931"},
                                                              {"schoolYear", "2012"},
                                                              {"codeSchool", "10286"},
                                                              {"codeHometown", "320100"},
                                                              {"nameHometown", "南京"},
                                                              {"birthday", "1994-05-06"},
                                                              {"codeSex", 1}});
    screen->didSelectRow(screen->table(), {2, 0});
    auto* chooser = qobject_cast<GXAcademyController*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->initAcademyid(), "0931");
    // Back to the editor without choosing. From here the answers are fed straight into the
    // editor's callbacks, with no chooser on the screen.
    nav->popViewController(false);
    settle();

    GXAcademy same;
    same.code = QStringLiteral("0931");
    same.name = QStringLiteral("计算机学院");
    GXAcademy other;
    other.code = QStringLiteral("0932");
    other.name = QStringLiteral("软件学院");
    GXDistrict home;
    home.code = QStringLiteral("320100");
    home.name = QStringLiteral("南京");
    GXDistrict away;
    away.code = QStringLiteral("320200");
    away.name = QStringLiteral("无锡");
    WQDatePicker picker;
    struct Row {
        const char* name;
        std::function<void()> answer;
        QStringList sent;  // empty: nothing sent
    };
    // The rows run in order on one screen and build on each other. Those before the last send the
    // loaded birthday 1994-05-06; the last changes it to 1995-01-02, which the sex sheet further
    // down then sends.
    const QList<Row> rows = {
        {"same department", [&] { screen->academyChosen(same); }, {}},
        {"other department",
         [&] { screen->academyChosen(other); },
         {"birthday=1994-05-06", "codeDepartment=0932"}},
        {"same year again",
         [&] { screen->yearPickViewDidSelectYear(nullptr, "2012"); },
         {"birthday=1994-05-06", "schoolYear=2012"}},
        {"same hometown", [&] { screen->districtChosen(home); }, {}},
        {"other hometown",
         [&] { screen->districtChosen(away); },
         {"birthday=1994-05-06", "districtCode=320200"}},
        {"same birthday",
         [&] {
             picker.picker()->setDate(QDateTime(QDate(1994, 5, 6), QTime(0, 0)));
             screen->didFinishPicking(&picker);
         },
         {}},
        {"other birthday",
         [&] {
             // When the birthday is itself the changed field it goes out once, with the new value,
             // not once as companion and once as change.
             picker.picker()->setDate(QDateTime(QDate(1995, 1, 2), QTime(0, 0)));
             screen->didFinishPicking(&picker);
         },
         {"birthday=1995-01-02"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRecord();
        // Cleared together with the server's record, so that exactly one reload can be expected
        // for each accepted save.
        shell.reloads.clear();
        row.answer();
        settle();
        if (row.sent.isEmpty()) {
            EXPECT_EQ(saves(), 0);
            EXPECT_TRUE(shell.reloads.isEmpty());
        } else {
            EXPECT_EQ(lastSave(), row.sent);
            EXPECT_EQ(shell.reloads, (QList<QPair<bool, bool>>{{false, true}}));
        }
    }
    // The sex sheet: the other sex is saved, the same one or the cancel button sends nothing.
    for (const auto& [button, sent] : QList<QPair<QString, QStringList>>{
             {"男", {}}, {"取消", {}}, {"女", {"birthday=1995-01-02", "codeSex=2"}}}) {
        SCOPED_TRACE(button.toStdString());
        server.clearRecord();
        screen->didSelectRow(screen->table(), {2, 5});
        pf::ActionSheet* sheet = nullptr;
        // The sheet is looked for among the window's subviews, not the screen's. The loop keeps
        // the last match, so a sheet added later wins over an earlier one still present.
        for (pf::View* v : window->subviews())
            if (auto* s = qobject_cast<pf::ActionSheet*>(v)) sheet = s;
        ASSERT_TRUE(sheet);
        // The button is found by its title, so the test does not depend on the order of the
        // buttons. If the title is missing the index stays -1 and the assertion below stops the
        // test.
        int index = -1;
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == button) index = i;
        ASSERT_GE(index, 0);
        sheet->tapButtonForTesting(index);
        settle();
        if (sent.isEmpty())
            EXPECT_EQ(saves(), 0);
        else
            EXPECT_EQ(lastSave(), sent);
    }
    GXAppContext::setShared(nullptr);
}

// A choice whose save failed (no answer, or a refusal) goes back to the saved value: the row shows
// what the record holds, not the choice the server never took.
TEST_F(GXUserCenterEditTest, AChoiceWhoseSaveFailedShowsTheSavedValueAgain) {
    const QJsonObject profile{
        {"nameUser", "小明同学"}, {"nameDepartment", "计算机学院"}, {"codeDepartment", "0931"},
        {"schoolYear", "2012"},   {"codeSchool", "10286"},          {"codeHometown", "320100"},
        {"nameHometown", "南京"}, {"birthday", "1994-05-06"},       {"codeSex", 1}};
    GXUserCenterEditViewController* screen = open(profile);
    GXAcademy other;
    other.code = QStringLiteral("0932");
    other.name = QStringLiteral("软件学院");
    GXDistrict away;
    away.code = QStringLiteral("320200");
    away.name = QStringLiteral("无锡");
    WQDatePicker picker;
    // Opens the sex sheet and taps the button with the given title. The return inside the loop
    // ends the lambda after the tap, so the failure at its end is reached only when no title
    // matched.
    const auto chooseSex = [&](const QString& button) {
        screen->didSelectRow(screen->table(), {2, 5});
        pf::ActionSheet* sheet = nullptr;
        for (pf::View* v : window->subviews())
            if (auto* s = qobject_cast<pf::ActionSheet*>(v)) sheet = s;
        ASSERT_TRUE(sheet);
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == button) return sheet->tapButtonForTesting(i);
        ADD_FAILURE() << "no button " << button.toStdString();
    };
    // Each choice differs from the saved value; an equal one would send nothing for most rows and
    // the expected single save would be missing.
    const struct {
        const char* name;
        pf::IndexPath row;
        const char* saved;  // what the row shows before and after
        std::function<void()> choose;
    } choices[] = {
        {"sex", {2, 5}, "男", [&] { chooseSex(QStringLiteral("女")); }},
        {"department", {2, 0}, "计算机学院", [&] { screen->academyChosen(other); }},
        {"year", {2, 1}, "2012", [&] { screen->yearPickViewDidSelectYear(nullptr, "2013"); }},
        {"hometown", {2, 3}, "南京", [&] { screen->districtChosen(away); }},
        {"birthday",
         {2, 4},
         "1994-05-06",
         [&] {
             picker.picker()->setDate(QDateTime(QDate(1995, 1, 2), QTime(0, 0)));
             screen->didFinishPicking(&picker);
         }},
    };
    // The two failures differ in what the user reads: a dropped connection gives the general
    // network text, a refusal gives the message the server sent.
    const struct {
        const char* name;
        Reply fault;
        QString toast;
    } failures[] = {
        {"no answer", Reply::dropped(), QString::fromUtf8(kNetworkFail)},
        {"refused", Reply::envelope(0, 1, "资料保存失败"), QStringLiteral("资料保存失败")},
    };
    for (const auto& failure : failures) {
        peer->setFault(UserCenterPeer::kSaveUserInfo, failure.fault);
        for (const auto& choice : choices) {
            SCOPED_TRACE(std::string(failure.name) + ", " + choice.name);
            server.clearRecord();
            toasts();
            // Checked before each choice as well as after it. In the second round of failures the
            // same five choices are made again, and they are real changes only if the first round
            // put the saved values back.
            ASSERT_EQ(screen->fieldAt(choice.row)->text(), QString::fromUtf8(choice.saved));
            choice.choose();
            settle();
            EXPECT_EQ(saves(), 1);
            EXPECT_EQ(toasts(), QStringList{failure.toast});
            EXPECT_EQ(screen->fieldAt(choice.row)->text(), QString::fromUtf8(choice.saved));
        }
    }
    // Ten failed saves later, five choices under each of two failures, the peer still holds the
    // original code for 男.
    EXPECT_EQ(peer->profileOf(kMe).value("codeSex").toVariant().toInt(), 1);
    // The same choice, answered this time, is saved and shown.
    peer->setFault(UserCenterPeer::kSaveUserInfo, std::nullopt);
    chooseSex(QStringLiteral("女"));
    settle();
    EXPECT_EQ(screen->fieldAt({2, 5})->text(), "女");
    // The code 2 stands for 女, as 1 does for 男, and now the row and the peer agree.
    EXPECT_EQ(peer->profileOf(kMe).value("codeSex").toVariant().toInt(), 2);
    EXPECT_EQ(GXActivity::counter(), 0);
}

// A touch outside the table (on the bar) ends the editing of the current field; one on the table
// leaves it to the table.
TEST_F(GXUserCenterEditTest, ATouchOutsideTheTableEndsEditing) {
    GXUserCenterEditViewController* screen = open(QJsonObject{{"nameUser", "小明同学"}, {"qq", "1"}});
    pf::TextField* qq = screen->fieldAt({3, 0});
    ASSERT_TRUE(qq->becomeFirstResponder());
    pf::TapGestureRecognizer* tap = screen->outsideTap();
    ASSERT_TRUE(tap);
    // The frame is in the coordinates of the table's parent view, so its centre is a point inside
    // the table as seen from there.
    const QPointF onTheTable = screen->table()->frame().center();
    tap->touchBegan(onTheTable);
    tap->touchEnded(onTheTable);
    EXPECT_TRUE(qq->isEditing());
    // Ten units above the table's top edge, and so outside its frame.
    const QPointF onTheBar(160, screen->table()->frame().top() - 10);
    tap->touchBegan(onTheBar);
    tap->touchEnded(onTheBar);
    EXPECT_FALSE(qq->isEditing());
    // The editor must also let go of its current field, not just end the editing in it.
    EXPECT_FALSE(screen->currentTextField());
}

}  // namespace edit_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
