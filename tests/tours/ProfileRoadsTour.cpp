// People's facts as the students meet them, each after a relaunch of the application and of the
// peers: a birthday 小红 sets in 资料编辑's date picker is her home's with its age and star sign, and
// her details' to 小明; 黑名单管理 draws each person's head as their page does; a person's page names
// whose post each comment of theirs is on; 好友动态 tells each student the doings of those they follow
// and their own, no one else's.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/GXChatCell.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXChatStore.h"
#include "chat/GXCircleChatroomController.h"
#include "demo/CampusRecord.h"
#include "demo/DemoPeople.h"
#include "feeditems/GXDCell.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXNavigationBar.h"
#include "kit/WQDatePicker.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "platform/DatePicker.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXGradeTipView.h"
#include "userrows/BlackListCell.h"
#include "userrows/CellForUserCenterEdit.h"
#include "userrows/CellUserHome.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::askTourPeers;
using testing_support::TourTest;

constexpr char kMing[] = "10001";
constexpr char kHong[] = "10002";

QJsonObject envelopeOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object().value("json").toObject();
}

class ProfileRoadsTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); });
    }
    // 我 and its home, past the editor's offer of a profile not complete yet.
    void openHome() {
        ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().find<CellUserHome>() || driver().describe().contains(QStringLiteral("忽略"));
        })) << describe();
        if (driver().describe().contains(QStringLiteral("忽略"))) {
            ASSERT_TRUE(driver().tap(QStringLiteral("忽略"))) << describe();
        }
        ASSERT_TRUE(driver().waitFor([&] { return driver().find<CellUserHome>() != nullptr; })) << describe();
    }
    // 资料编辑 from the edit button of her home, its rows filled from the server.
    void openEditor() {
        openHome();
        if (HasFatalFailure()) return;
        auto* home = driver().find<CellUserHome>();
        ASSERT_TRUE(home && home->btnSetting()) << describe();
        driver().tap(home->btnSetting());
        ASSERT_TRUE(waitForScreen("GXUserCenterEditViewController")) << describe();
        // The day's login points show over the screen for a while.
        driver().waitFor([&] { return !driver().window()->findChild<GXGradeTipView*>(); });
        ASSERT_TRUE(driver().waitFor([&] { return !drawnBeside(QStringLiteral("昵称")).isEmpty(); }))
            << describe();
    }
    // The value field of the editor's row titled title, scrolled to; nullptr when there is none.
    pf::TextField* editorField(const QString& title) {
        if (!driver().scrollTo(title)) return nullptr;
        for (pf::View* up = driver().find(title); up; up = up->superview())
            if (auto* row = qobject_cast<CellForUserCenterEdit*>(up)) return row->txtfContent();
        return nullptr;
    }
    // The text a row of the shown screen draws beside its title (scrolled to it): its value field's
    // or its other label's.
    QString drawnBeside(const QString& title) {
        if (!driver().scrollTo(title)) return {};
        pf::View* titleLabel = driver().find(title);
        for (pf::View* up = titleLabel; up; up = up->superview()) {
            if (!qobject_cast<pf::TableViewCell*>(up)) continue;
            for (auto* view : up->findChildren<pf::View*>()) {
                if (view == titleLabel || !view->isVisible()) continue;
                if (auto* field = qobject_cast<pf::TextField*>(view)) return field->text();
                if (auto* label = qobject_cast<pf::Label*>(view); label && !label->text().isEmpty())
                    return label->text();
            }
            return {};
        }
        return {};
    }
    // The rows of 黑名单管理 from the settings: each row's person and the head address it draws.
    QMap<QString, QString> blackListHeads() {
        QMap<QString, QString> heads;
        openHome();
        if (HasFatalFailure()) return heads;
        auto* bar = driver().find<GXNavigationBar>();
        EXPECT_TRUE(bar && bar->righView()) << describe();
        if (!bar || !bar->righView()) return heads;
        driver().tap(bar->righView());
        EXPECT_TRUE(waitForScreen("GXUserCenterSettingsViewController")) << describe();
        EXPECT_TRUE(driver().scrollTo(QStringLiteral("黑名单管理"))) << describe();
        EXPECT_TRUE(driver().tap(QStringLiteral("黑名单管理"))) << describe();
        EXPECT_TRUE(waitForScreen("GXBlackListController")) << describe();
        EXPECT_TRUE(driver().waitFor([&] { return !driver().findAll("BlackListCell").isEmpty(); }))
            << describe();
        driver().settle(1000);
        for (pf::View* view : driver().findAll("BlackListCell"))
            if (auto* row = qobject_cast<BlackListCell*>(view))
                heads.insert(row->user().code(), row->viewHead()->url().path());
        return heads;
    }
    // The head a person's page shows, as reader reads it: its path on the server.
    QString pageHead(const QByteArray& reader, const QString& code) {
        QNetworkAccessManager manager;
        const QJsonObject page =
            envelopeOf(askTourPeers(manager, "POST", "/sid/userDetailService/vid/getUserInfo4New", reader,
                                    QUrlQuery{{"codeUser", code}}))
                .value("data")
                .toObject();
        return QUrl(page.value("photoUser").toString()).path();
    }
    // The rows of 好友动态 on show that are not the reader's own, by the names they draw; the
    // reader's own rows are drawn "我".
    QStringList othersInFriendsFeed() {
        QStringList names;
        EXPECT_TRUE(driver().tap(QStringLiteral("消息")) && driver().tap(QStringLiteral("好友动态")))
            << describe();
        EXPECT_TRUE(waitForScreen("DynamicController")) << describe();
        driver().waitFor([&] { return !driver().findAll("GXDCell").isEmpty(); }, 5000);
        driver().settle(1000);
        for (pf::View* view : driver().findAll("GXDCell"))
            if (auto* cell = qobject_cast<GXDCell*>(view);
                cell && !cell->isMine() && !cell->labUserName()->text().isEmpty())
                names << cell->labUserName()->text();
        return names;
    }
    // 棋艺社's room, from 身边事 → 我的圈子.
    void openRoom() {
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << describe();
        ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("聊天室"), true)) << describe();
        ASSERT_TRUE(waitForScreen("GXCircleChatroomController")) << describe();
    }
    // The names of the people reader follows, as the campus has them now.
    static QSet<QString> followedNames(const QString& reader) {
        QSet<QString> names;
        for (const auto& follow : peers::demo::campusRecord().followsOf(reader))
            if (const auto person = peers::demo::campusPerson(follow.to)) names.insert(person->name);
        return names;
    }
};

// The tours that start as 小红.
class HerProfileRoadsTour : public ProfileRoadsTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

// 小红 saves a birthday as her phone does it: 我 → her home → 资料编辑, the birthday row, a date set
// in the date picker and 确定. The row draws the new date at once and after a relaunch of the
// application and the peers, when her home has it with the age and star sign it gives; 小明 then
// reads her page's age and star sign and draws the birthday on her details (资料).
TEST_F(HerProfileRoadsTour, ABirthdaySheSavedIsHerHomesWithItsAgeAndStarSign) {
    const QDate born(2000, 1, 15);
    const QString saved = born.toString(QStringLiteral("yyyy-MM-dd"));
    const QDate today = QDate::currentDate();
    const QString age = QString::number(today.year() - born.year() -
                                        (today < born.addYears(today.year() - born.year()) ? 1 : 0));
    const QString starSign = QStringLiteral("摩羯座");

    openEditor();
    if (HasFatalFailure()) return;
    ASSERT_NE(drawnBeside(QStringLiteral("生日")), saved) << describe();
    pf::TextField* birthday = editorField(QStringLiteral("生日"));
    ASSERT_TRUE(birthday) << describe();
    driver().tap(birthday);
    WQDatePicker* picker = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        picker = qobject_cast<WQDatePicker*>(driver().findClass("WQDatePicker"));
        return picker && driver().isVisible(picker->doneItem());
    })) << describe();
    // The wheels turned to the day, then 确定.
    picker->picker()->pickForTesting(QDateTime(born, QTime(0, 0)));
    driver().tap(picker->doneItem());
    EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("修改成功")); }))
        << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return driver().findClass("WQDatePicker") == nullptr; }))
        << describe();
    EXPECT_EQ(drawnBeside(QStringLiteral("生日")), saved) << describe();

    relaunchWithPeers();
    openEditor();
    if (HasFatalFailure()) return;
    EXPECT_EQ(drawnBeside(QStringLiteral("生日")), saved) << describe();
    GXUserCenterModel* home = app()->modelUser();
    ASSERT_TRUE(home) << describe();
    EXPECT_EQ(home->mdlBirthday, saved);
    EXPECT_EQ(home->mdlAge, age);
    EXPECT_EQ(home->mdlConstellation, starSign);

    // As 小明: her page's model, and the birthday her details draw.
    relaunchAs(QStringLiteral("student1"));
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screen() && driver().screen()->navigationController();
    })) << describe();
    GXScreenRegistry::pushScreen(driver().screen()->navigationController(),
                                 QStringLiteral("GXUserDetailsViewController"),
                                 {{QStringLiteral("userCode"), QString::fromLatin1(kHong)}});
    ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
    auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
    CellUserHome* header = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        header = page ? page->headerCell() : nullptr;
        return header && !header->labName()->text().isEmpty();
    })) << describe();
    EXPECT_EQ(page->userDetails()->age, age);
    EXPECT_EQ(page->userDetails()->constellation, starSign);
    ASSERT_TRUE(header->btnProfile()) << describe();
    driver().tap(header->btnProfile());
    ASSERT_TRUE(waitForScreen("GXProfileController")) << describe();
    EXPECT_TRUE(driver().waitFor([&] { return drawnBeside(QStringLiteral("生日")) == saved; }))
        << drawnBeside(QStringLiteral("生日")).toStdString() << " | " << describe();
}

// 小红 renames herself in 资料编辑 and says a line in 棋艺社's room; on 小明's phone the room labels
// her line with her new name. Failed before: a room line carried the name the relay learned as the
// peers started, so his room kept calling her 小红 until they started again.
TEST_F(HerProfileRoadsTour, ARenamedStudentsNextRoomLineCarriesHerNewName) {
    const QString name = QStringLiteral("红红同学");
    openEditor();
    if (HasFatalFailure()) return;
    pf::TextField* nickname = editorField(QStringLiteral("昵称"));
    ASSERT_TRUE(nickname) << describe();
    driver().tap(nickname);
    ASSERT_TRUE(driver().type(name));
    nickname->returnForTesting();
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("修改成功")); }))
        << driver().toasts().join(' ').toStdString();

    // Her line in the room, from a fresh start of her phone.
    const QString line = QStringLiteral("改了名字还认得我吗");
    relaunchAs(QStringLiteral("student2"));
    openRoom();
    if (HasFatalFailure()) return;
    auto* room = qobject_cast<GXCircleChatroomController*>(driver().screen());
    ASSERT_TRUE(room && room->inputBar()) << describe();
    // A minute after her last line: the room holds back lines in quick succession.
    clock().advance(60 * 1000);
    driver().tap(room->inputBar()->tfdInputbox());
    ASSERT_TRUE(driver().type(line));
    ASSERT_TRUE(driver().waitFor([&] { return room->inputBar()->btnSend()->isEnabled(); })) << describe();
    driver().tap(room->inputBar()->btnSend());
    ASSERT_TRUE(driver().waitFor([&] {
        for (const ChatMsg& msg : app()->managedObjectContext()->roomHistory(QStringLiteral("31")))
            if (msg.m_msgContent == line && msg.m_needUpload == ChatMsg::kSent) return true;
        return false;
    })) << "her line was not confirmed: "
        << describe();

    // His room: her line, under her new name.
    relaunchAs(QStringLiteral("student1"));
    openRoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitFor([&] { return driver().find(line) != nullptr; })) << describe();
    GXChatCell* cell = nullptr;
    for (pf::View* up = driver().find(line); up && !cell; up = up->superview())
        cell = qobject_cast<GXChatCell*>(up);
    ASSERT_TRUE(cell) << describe();
    EXPECT_EQ(cell->labName()->text(), name) << describe();
}

// 黑名单管理 draws each person with the head their page shows, before and after a relaunch. Before,
// every row drew the default head: the rows carried no head under the key rows are read by.
TEST_F(ProfileRoadsTour, TheBlackListDrawsEachPersonsHeadAsTheirPageDoes) {
    for (const bool relaunched : {false, true}) {
        SCOPED_TRACE(relaunched ? "after a relaunch" : "at first");
        if (relaunched) relaunchWithPeers(QStringLiteral("student1"));
        const QMap<QString, QString> heads = blackListHeads();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(heads.isEmpty()) << describe();
        for (auto it = heads.begin(); it != heads.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_FALSE(it.value().isEmpty()) << "the row draws the default head";
            EXPECT_EQ(it.value().toStdString(), pageHead(kMing, it.key()).toStdString());
        }
    }
}

// 小明 comments on 李俊杰's post; after a relaunch, his page as 小红 reads it names 李俊杰 as the one
// commented on, and none of his comments names him. Before, every entry read "评论小明的…".
TEST_F(ProfileRoadsTour, APersonsPageNamesTheAuthorOfEachPostTheyCommentedOn) {
    QNetworkAccessManager manager;
    ASSERT_EQ(envelopeOf(askTourPeers(manager, "POST", "/sid/postService/vid/commentPost", kMing,
                                      QUrlQuery{{"idPost", "up20002-0"}, {"comments", "写得真好，收藏了"}}))
                  .value("state")
                  .toInt(),
              1);
    relaunchWithPeers(QStringLiteral("student2"));
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screen() && driver().screen()->navigationController();
    })) << describe();
    GXScreenRegistry::pushScreen(driver().screen()->navigationController(),
                                 QStringLiteral("GXUserDetailsViewController"),
                                 {{QStringLiteral("userCode"), QString::fromLatin1(kMing)}});
    ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
    auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
    ASSERT_TRUE(driver().waitFor([&] {
        CellUserHome* header = page ? page->headerCell() : nullptr;
        return header && !header->labName()->text().isEmpty();
    })) << describe();
    driver().settle(1500);
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("写得真好，收藏了"))) << describe();
    EXPECT_TRUE(driver().find(QStringLiteral("评论李俊杰的帖子"))) << describe();
    for (const QString& text : driver().texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("评论小明的"))) << text.toStdString();
}

// Each student's 好友动态 draws the doings of the people they follow and their own ("我"), no one
// else's; 小红 follows 刘雨桐 too, and both read after a relaunch. Before, both students had the
// demo's rows of 王子涵, 李俊杰 and the others, whoever they followed.
TEST_F(ProfileRoadsTour, TheFriendsFeedTellsTheDoingsOfThoseOneFollows) {
    QNetworkAccessManager manager;
    ASSERT_EQ(envelopeOf(askTourPeers(manager, "POST", "/sid/userCenterService/vid/addAttention", kHong,
                                      QUrlQuery{{"codeUser", "20004"}}))
                  .value("state")
                  .toInt(),
              1);
    for (const char* student : {"student2", "student1"}) {
        SCOPED_TRACE(student);
        relaunchWithPeers(QString::fromLatin1(student));
        const QString reader = QString::fromLatin1(QByteArray(student) == "student1" ? kMing : kHong);
        const QStringList others = othersInFriendsFeed();
        if (HasFatalFailure()) return;
        const QSet<QString> followed = followedNames(reader);
        for (const QString& name : others)
            EXPECT_TRUE(followed.contains(name))
                << name.toStdString() << " is followed by no one of " << reader.toStdString();
        if (reader == QLatin1String(kMing)) {
            EXPECT_FALSE(others.isEmpty()) << describe();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
