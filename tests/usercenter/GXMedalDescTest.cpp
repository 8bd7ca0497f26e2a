// The level system's descriptions: the medal and level parsers, the medal row's heights and
// lines, the two lists against the local peer and the web page of a description.
#include "UserCenterScreenTest.h"
#include "peers/GradePeer.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/WebView.h"
#include "usercenter/CellMedal.h"
#include "usercenter/GXGradeDescController.h"
#include "usercenter/GXMedal.h"
#include "usercenter/GXMedalDescController.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::GradePeer;
using Reply = peers::HttpTestServer::Reply;

namespace {

// Follows the descriptions from the parsers to the pages. The parsers turn a variant map into a
// medal or grade, and give nothing for a null. CellMedal measures a medal's texts without needing
// a cell, and the pages have to use that same measure for their rows. The list tests put the
// entries and the fault into a GradePeer and install it on the server before they push a page,
// then compare the page's entries, cells and heights. The web page is tried with addresses that
// load and with ones that cannot.
TEST(GXMedalModelTest, ParsersReadTheirKeysAndSkipNull) {
    // An invalid variant and one holding a null pointer both count as no entry, so a null in a
    // list can be skipped.
    EXPECT_FALSE(GXMedal::medalFromDic(QVariant()));
    EXPECT_FALSE(GXMedal::medalFromDic(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(GXGrade::gradeFromDic(QVariant::fromValue(nullptr)));
    const auto medal = GXMedal::medalFromDic(QVariantMap{{"url", "http://127.0.0.1/m.png"},
                                                         {"name", "话痨"},
                                                         {"desc", ""},
                                                         {"descGetmethod", QVariant::fromValue(nullptr)}});
    ASSERT_TRUE(medal);
    EXPECT_EQ(medal->iconurl, "http://127.0.0.1/m.png");
    EXPECT_EQ(medal->name, "话痨");
    // Empty and null values stay null.
    EXPECT_TRUE(medal->desc.isNull());
    EXPECT_TRUE(medal->obtainDesc.isNull());
    const auto grade =
        GXGrade::gradeFromDic(QVariantMap{{"level", 3}, {"rank", "秀才"}, {"medal", "m"}, {"score", 120}});
    ASSERT_TRUE(grade);
    // The level and score came as numbers and are kept as text.
    EXPECT_EQ(grade->level, "3");
    EXPECT_EQ(grade->rank, "秀才");
    EXPECT_EQ(grade->medal, "m");
    EXPECT_EQ(grade->score, "120");
}

TEST(CellMedalTest, HeightsAndLinesFollowTheTextsGiven) {
    // Repeated six times so that the text wraps over enough lines to push the row above its least
    // height.
    const QString longDesc = QString("发表评论满一百条并且每条都认真写过，").repeated(6);
    const double name = pf::Font::lineHeight(CellMedal::nameFont());
    // 243 is the width of the text labels in a 320-wide cell: 67 on the left and 10 on the right
    // are taken off. The height of 1000 leaves room for the text to wrap in full.
    const auto textHeight = [](const QString& text, const QFont& font) {
        return pf::Font::sizeOfText(text, font, QSizeF(243, 1000)).height();
    };
    // 67 is the least height. Above it the row adds up the name line, 20 for the gaps above and
    // below it, the description and 6; an obtain text adds its own height and 10 more.
    struct Row {
        const char* name;
        GXMedal medal;
        double height;
    } rows[] = {
        {"nothing: the icon's height", GXMedal{}, 67},
        {"only a name: 67", GXMedal{{}, "新人", {}, {}}, 67},
        {"long description", GXMedal{{}, "话痨", longDesc, {}},
         std::max(67.0, name + 20 + textHeight(longDesc, CellMedal::descFont()) + 6)},
        {"long description and obtain text", GXMedal{{}, "话痨", longDesc, "多多评论"},
         std::max(67.0, name + 20 + textHeight(longDesc, CellMedal::descFont()) + 6 +
                            textHeight("多多评论", CellMedal::obtainDescFont()) + 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CellMedal::heightForMedal(row.medal), row.height);
    }
    // Without this check the expected maximum could be 67 in each row, and the sum of the text
    // heights would go untested.
    EXPECT_GT(CellMedal::heightForMedal(rows[3].medal), 67);

    // A row reused for an entry without an obtain text drops the "获取方式：" line.
    CellMedal cell;
    cell.setFrame(QRectF(0, 0, 320, 100));
    cell.setMedal(GXMedal{{}, "话痨", "发表评论满100条", "多多评论"});
    cell.layoutSubviews();
    EXPECT_EQ(cell.labObtainDesc()->text(), "获取方式：多多评论");
    EXPECT_EQ(cell.labName()->frame(), QRectF(67, 10, 243, name));
    // The description starts 10 below the name, whose own top is at 10.
    EXPECT_EQ(cell.labDesc()->frame().top(), 10 + name + 10);
    EXPECT_EQ(cell.labObtainDesc()->frame().top(), cell.labDesc()->frame().bottom() + 6);
    cell.setMedal(GXMedal{{}, "达人", {}, {}});
    cell.layoutSubviews();
    EXPECT_TRUE(cell.labObtainDesc()->text().isEmpty());
    // Without a description its label shrinks to height 0 directly under the name, without the gap
    // of 10, and the obtain label falls on the same spot.
    EXPECT_EQ(cell.labDesc()->frame(), QRectF(67, 10 + name, 243, 0));
    EXPECT_EQ(cell.labObtainDesc()->frame(), QRectF(67, 10 + name, 243, 0));
    // The separator is the last point of the cell's height, 99 of 100, inset by 10 on both sides.
    EXPECT_EQ(cell.ivLine()->frame(), QRectF(10, 99, 300, 1));
}

class GXMedalDescTest : public usercenter_testing::UserCenterScreenTest {};

TEST_F(GXMedalDescTest, ListsShowTheirEntriesAndStayEmptyWithoutAMessageOnFailure) {
    // QJsonValue() is a JSON null between two real entries: the list has three items and the page
    // has to show two.
    const QJsonArray withNull{GradePeer::entry("官方认证", "学校官方机构", "由学校提交申请"), QJsonValue(),
                              GradePeer::entry("名人认证", "校内知名人士")};
    // certifications chooses which of the two pages is opened. In the two failing cases the peer
    // does hold entries, so the empty names show that the fault, and not an empty list, left the
    // page blank.
    struct Case {
        const char* name;
        bool certifications;
        QJsonArray list;
        std::optional<Reply> fault;
        QStringList names;
    } cases[] = {
        {"medals",
         false,
         QJsonArray{GradePeer::entry("新人", "第一次登录"),
                    GradePeer::entry("话痨", "评论满100条", "多多评论")},
         std::nullopt,
         {"新人", "话痨"}},
        {"a null certification is skipped", true, withNull, std::nullopt, {"官方认证", "名人认证"}},
        {"empty list", false, QJsonArray(), std::nullopt, {}},
        {"refused", true, withNull, Reply::envelope(0, 0, "服务暂停"), {}},
        {"network failure", false, withNull, Reply::dropped(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by the cases, so its record is cleared for the request counts below
        // to speak of this case alone.
        server.clearRecord();
        GradePeer grades;
        grades.setMedals(c.list);
        // Both lists get the same entries; the page that is opened decides which one is fetched.
        grades.setCertifications(c.list);
        grades.setFault(c.fault);
        grades.install(server);
        // Both controllers share this base, so the checks of rows and heights below are written
        // once.
        GXMedalListPage* page = nullptr;
        QList<GXMedal> entries;
        if (c.certifications) {
            auto* auth = push(new GXAuthDescController());
            page = auth;
            entries = auth->arrAuth();
            EXPECT_GE(server.requestCount(GradePeer::kCertifyIntro), 1);  // a dropped GET may be retried
            EXPECT_EQ(auth->title(), "认证说明");
        } else {
            auto* medals = push(new GXMedalDescController());
            page = medals;
            entries = medals->arrMedal();
            EXPECT_GE(server.requestCount(GradePeer::kMedalIntro), 1);
            EXPECT_EQ(medals->title(), "勋章说明");
        }
        QStringList names;
        for (const GXMedal& m : entries) names << m.name;
        // The order has to match as well, since the rows below are compared with the names by
        // index.
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(page->table()->numberOfRows(0), c.names.size());
        for (int row = 0; row < c.names.size(); ++row) {
            auto* cell = qobject_cast<CellMedal*>(page->table()->cellForRow({0, row}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->labName()->text(), c.names[row]);
            // The height the page gives has to be the measured one, or the texts would not fit
            // their row.
            EXPECT_EQ(page->heightForRow(page->table(), {0, row}), CellMedal::heightForMedal(entries[row]));
        }
        EXPECT_EQ(GXActivity::counter(), 0);
        // Holds for the refusal and the dropped connection too: these pages stay empty and say
        // nothing.
        EXPECT_TRUE(toasts().isEmpty());
    }
}

TEST_F(GXMedalDescTest, TheWebPageShowsItsAddressAndStaysBlankWithoutOne) {
    GradePeer().install(server);
    // An empty text marks the cases in which nothing may be loaded.
    struct Case {
        const char* name;
        QString url;
        QString text;
    } cases[] = {
        {"level help", server.url(GradePeer::kGradeHelp).toString(), "积分越多"},
        {"points help", server.url(GradePeer::kPointHelp).toString(), "登录、发帖"},
        {"empty address", QString(), QString()},
        {"no URL", "不是地址", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = new GXGradeDescController();
        page->setTitle("等级说明");
        // The title and the address are both given before the page is pushed.
        page->setStrURL(c.url);
        push(page);
        if (c.text.isEmpty()) {
            flush();
            EXPECT_TRUE(page->webview()->plainText().trimmed().isEmpty());
            // Blank text alone could also mean a load still under way, so the page must not be
            // loading either.
            EXPECT_FALSE(page->webview()->isLoading());
        } else {
            // The page arrives from the server asynchronously, so the test spins until a piece of
            // the expected text is there.
            EXPECT_TRUE(
                testing_support::spinUntil([&] { return page->webview()->plainText().contains(c.text); }));
        }
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
