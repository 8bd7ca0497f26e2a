// The find screen, the category picker, the hot row and the tab's create check against a loopback
// peer: category titles and taps, the search text as typed, the picker's tick, completion and next
// page, the hot tiles, and what each create-check reply opens.
#include "CircleTabFixture.h"
#include "circles/GXCircleClassficationListController.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleFind3Controller.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXCircleRoot2Controller.h"
#include "circles/GXHotRoomCell.h"
#include "circles/GXRoomView.h"
#include "kit/GXSearchBar.h"
#include "platform/Label.h"
#include "platform/TextField.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace circle_tab_test;

QJsonObject category(const char* code, const char* name, int count) {
    return QJsonObject{{"codeCat", code}, {"nameCat", name}, {"countCircle", count}, {"descCat", "说明"}};
}

class CircleFindScreensTest : public CircleTabFixture {
protected:
    // The screens must be unregistered here because the create test registers a lambda that refers
    // to its own local variables; a later test opening that screen would write to variables that
    // are gone.
    void TearDown() override {
        GXScreenRegistry::resetForTesting();
        CircleTabFixture::TearDown();
    }
};

TEST_F(CircleFindScreensTest, FindListsCategoriesAndSearchesTheTextAsTyped) {
    server.reply("GET", kService + "/circleCatList/",
                 Reply::ok(QJsonObject{{"catList", QJsonArray{category("c1", "兴趣", 12), QJsonValue(),
                                                              category("c2", "学习", 0)}}}));
    auto* find = push(new GXCircleFind3Controller());
    // The reply has three entries, but the null between the two categories must not become a row.
    ASSERT_EQ(find->arrClassify().size(), 2);
    EXPECT_EQ(GXCircleFind3Controller::rowTitle(find->arrClassify().at(0)), "兴趣( 12 )");
    EXPECT_EQ(GXCircleFind3Controller::rowTitle(find->arrClassify().at(1)), "学习( 0 )");

    // An empty category list keeps what was shown.
    server.reply("GET", kService + "/circleCatList/", Reply::ok(QJsonObject{{"catList", QJsonArray()}}));
    find->list()->refresh();
    settle();
    EXPECT_EQ(find->arrClassify().size(), 2);

    // Row 1 is counted among the rows kept, so it is "c2" even though the null stood between the
    // two in the reply.
    find->list()->table()->tapRowForTesting(pf::IndexPath::forRow(1, 0));
    // From here on this variable hides the helper function of the same name, so category(...)
    // can't be called further down in this test.
    auto* category = qobject_cast<GXCircleClassifyController*>(nav->topViewController());
    ASSERT_TRUE(category);
    EXPECT_EQ(category->classification().code, "c2");
    // Brings the find screen back to the top, where the searches below start.
    nav->popViewController(false);
    settle();

    // The search button and the return key both open the results with the text as typed.
    for (const QString& text : {QStringLiteral(" 篮球 "), QString()}) {
        // The blanks around the word must reach the results untrimmed, and an empty field opens
        // the results as well.
        SCOPED_TRACE(text.toStdString());
        find->searchBar()->txfield()->setText(text);
        // The field takes the focus before the return key is pressed, as it would when someone
        // types in it.
        ASSERT_TRUE(find->searchBar()->txfield()->becomeFirstResponder());
        find->searchBar()->txfield()->returnForTesting();
        auto* results = qobject_cast<GXCircleFindResultController*>(nav->topViewController());
        ASSERT_TRUE(results);
        EXPECT_EQ(results->initSearchString(), text);
        nav->popViewController(false);
        settle();
    }
}

TEST_F(CircleFindScreensTest, CategoryPickerTicksPagesAndReportsTheTap) {
    // The page in the query chooses the reply. The first page brings two categories and a link to
    // the next; the second brings one and no link, which ends the paging.
    server.handle("GET", kService + "/circleCats", [](const HttpTestServer::Request& r) {
        if (r.queryItem("page") == "2")
            return Reply::ok(QJsonObject{{"catList", QJsonArray{category("c3", "运动", 3)}}});
        return Reply::ok(
            QJsonObject{{"catList", QJsonArray{category("c1", "兴趣", 1), category("c2", "学习", 2)}},
                        {"nextPage", kService + "/circleCats?page=2"}});
    });
    auto* picker = new GXCircleClassficationListController();
    picker->setInitCode("c2");
    // An optional tells a completion that was not called from one that was called with an empty
    // category.
    std::optional<GXCircleClassification> picked;
    picker->setCompletionBlock([&](const GXCircleClassification& c) { picked = c; });
    push(picker);
    ASSERT_EQ(picker->array().size(), 2);
    // The server sends the link as a path, and the picker holds it with the server's base address
    // in front.
    EXPECT_EQ(picker->nextPage(), server.baseUrl() + kService + "/circleCats?page=2");
    EXPECT_TRUE(picker->list()->tableView()->loadMoreEnabled());
    // The table is laid out before the ticked row is read. "c2" is the second category, so the
    // tick belongs on row 1.
    picker->list()->table()->layoutIfNeeded();
    ASSERT_TRUE(picker->lastSelected());
    EXPECT_EQ(picker->lastSelected()->row, 1);
    picker->list()->loadOlder();
    settle();
    ASSERT_EQ(picker->array().size(), 3);
    EXPECT_EQ(picker->array().at(2).code, "c3");
    // The last page had no link, so there is nothing more to ask for; a bar still enabled here
    // could request the same page again.
    EXPECT_FALSE(picker->list()->tableView()->loadMoreEnabled());
    picker->list()->didSelectRow(picker->list()->table(), pf::IndexPath{0, 0});
    settle();
    ASSERT_TRUE(picked);
    // The tap reports the tapped category "c1", not "c2", which was ticked at the start.
    EXPECT_EQ(picked->code, "c1");
    // Only the pointer's value is compared. The picker has left the stack and may be deleted by
    // now, so it must not be dereferenced after the tap.
    EXPECT_NE(nav->topViewController(), picker);

    // A refusal says the server's message and keeps the rows.
    server.handle("GET", kService + "/circleCats",
                  [](const HttpTestServer::Request&) { return Reply::envelope(0, 1, "分类暂不可用"); });
    auto* again = push(new GXCircleClassficationListController());
    EXPECT_TRUE(again->array().isEmpty());
    EXPECT_TRUE(toasts().contains("分类暂不可用"));
}

// Records the ids in the order they arrive, so a test sees both a wrong room and a tap reported
// twice.
class RoomTaps final : public GXHotRoomCellDelegate {
public:
    void didTapOnRoom(const QString& id) override { taps << id; }
    QStringList taps;
};

TEST_F(CircleFindScreensTest, HotRowShowsUpToThreeTilesFromTheLeft) {
    // The same row is used for every size, so tiles hidden in an early round have to appear again
    // as the number of rooms grows.
    GXHotRoomCell row;
    RoomTaps taps;
    row.setDelegate(&taps);
    // The tiles start at 10, 107.5 and 205.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row.tile(i)->frame().x(), 10 + 97.5 * i);
    // Goes one past the three tiles, so a fourth room has to be accepted without a tile of its
    // own.
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        GXCircleList rooms;
        for (int i = 0; i < n; ++i)
            rooms.append(
                std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(circleJson(i).toVariantMap())));
        row.setRoomArray(rooms);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row.tile(i)->isHidden(), i >= n);
        // The text for an empty row gives way as soon as there is one room.
        EXPECT_EQ(row.textLabel()->isHidden(), n > 0);
        taps.taps.clear();
        row.tapTile(1);
        // Tile 1 shows the second room, whose id is 101. With no room or just one, the tile is
        // hidden and tapping it must report nothing.
        EXPECT_EQ(taps.taps, n > 1 ? QStringList{"101"} : QStringList());
    }
    // The last round had four rooms, so the label is hidden by now, yet it keeps its text.
    EXPECT_EQ(row.textLabel()->text(), "还没有24小时热门");
}

TEST_F(CircleFindScreensTest, CreateCheckOpensTheFormOrSaysWhy) {
    QVariantMap opened;
    int forms = 0;
    // Registering under the form's name lets the test count the openings and see which values the
    // tab passes along.
    GXScreenRegistry::registerScreen("GXCircleCreateViewController", [&](const QVariantMap& values) {
        opened = values;
        ++forms;
        return new GXController();
    });
    auto* root = push(new GXCircleRoot2Controller());
    struct Case {
        const char* what;
        Reply reply;
        int forms;
        // The form also opens when no more circles can be created, but then just to show the tip.
        // A reply whose data lacks num is treated like 0, while a reply without data opens
        // nothing.
        bool tipOnly;
        // An empty text skips the toast check; it does not claim that no toast appeared.
        const char* toast;
    };
    // A refusal shows the server's message if there is one and a general text if not. An empty
    // body gets the same general text, but status 503 has its own, about the connection.
    const Case cases[] = {
        {"two left", Reply::ok(QJsonObject{{"num", 2}, {"desc", "提示"}, {"instruction", "说明"}}), 1, false,
         ""},
        {"none left", Reply::ok(QJsonObject{{"num", 0}}), 1, true, ""},
        {"num missing", Reply::ok(QJsonObject{{"desc", "提示"}}), 1, true, ""},
        {"no data", Reply::ok(), 0, false, ""},
        {"refused with a message", Reply::envelope(0, 1, "请先认证"), 0, false, "请先认证"},
        {"refused without one", Reply::envelope(0, 1), 0, false, "验证失败！"},
        {"empty body", Reply::raw("", "application/json"), 0, false, "验证失败！"},
        {"failed", Reply::withStatus(503), 0, false, "服务器连接失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counter, values and toasts are shared by the cases, so they are cleared each time; a
        // toast from an earlier case could otherwise satisfy this one.
        forms = 0;
        opened.clear();
        clearToasts();
        server.reply("GET", kService + "/getNumCircleForCreate", c.reply);
        root->createCircleButtonClick();
        settle();
        EXPECT_EQ(forms, c.forms);
        if (c.forms) {
            // toBool() gives false for an absent value too, so the "two left" case passes whether
            // the flag is sent as false or left out.
            EXPECT_EQ(opened.value("showTipOnly").toBool(), c.tipOnly);
            EXPECT_EQ(opened.value("controllerType").toInt(), 0);
            EXPECT_EQ(opened.value("userAuthStatus").toInt(), 1);
        }
        if (*c.toast) {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast))) << toasts().join("|").toStdString();
        }
        clock.advance(1000);  // the form has slid in
        if (root->presentedViewController()) root->dismissViewController(false);
        settle();
        // The next case must start with nothing presented; a form still open would get in the way
        // of its check.
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
