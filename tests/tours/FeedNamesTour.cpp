// The friends' feed as a student walks it: tapping the head of a row opens the page of the person the
// row names (and nothing else), and the page shows the name and department the row showed; the
// pictures and avatars inside a row open what they show, not what the row opens.
#include "support/TourFixture.h"

#include "feeditems/GXDCell.h"
#include "feeditems/GXDCellFollow.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXImgView.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"
#include "userrows/CellUserHome.h"

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class FeedNamesTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); });
    }
    // The row on show whose name label reads name; nullptr for none.
    GXDCell* rowNamed(const QString& name) {
        for (pf::View* view : driver().findAll("GXDCell"))
            if (auto* cell = qobject_cast<GXDCell*>(view); cell && cell->labUserName()->text() == name)
                return cell;
        return nullptr;
    }
    // Brings the row holding view to the top of its list, so that a finger can reach view.
    void bringRowOnShow(pf::View* view) {
        pf::TableViewCell* cell = nullptr;
        pf::TableView* table = nullptr;
        for (pf::View* v = view; v && !table; v = v->superview()) {
            if (!cell) cell = qobject_cast<pf::TableViewCell*>(v);
            if (cell) table = qobject_cast<pf::TableView*>(v);
        }
        if (const auto ip = table ? table->indexPathForCell(cell) : std::nullopt)
            table->scrollToRow(*ip, pf::TableView::ScrollPosition::Top, false);
        driver().settle(300);
    }
    bool openFriendsFeed() {
        return driver().tap(QStringLiteral("消息")) && driver().tap(QStringLiteral("好友动态")) &&
               waitForScreen("DynamicController") &&
               driver().waitFor([&] { return !driver().findAll("GXDCell").isEmpty(); });
    }
};

// The first rows of 好友动态 (a circle made, joined, recommended), each by its head: the person's page
// opens, naming the row's person with the row's department, and going back shows the feed again.
// Before, the head took no tap (the row's circle opened, a circle no page knew), and the top row
// was "同学0", whose page was nobody's.
TEST_F(FeedNamesTour, ARowsHeadOpensThePageOfThePersonItNames) {
    ASSERT_TRUE(openFriendsFeed()) << describe();
    driver().settle(1000);
    struct Shown {
        QString name;
        QString department;
    };
    QList<Shown> rows;
    for (pf::View* view : driver().findAll("GXDCell")) {
        auto* cell = qobject_cast<GXDCell*>(view);
        if (!cell || cell->labUserName()->text().isEmpty() || !driver().isVisible(cell->ivUserHead()))
            continue;
        // The reader's own rows (小明 made 棋艺社) open his own home, not a page.
        if (cell->labUserName()->text() == QStringLiteral("小明") ||
            cell->labUserName()->text() == QStringLiteral("我"))
            continue;
        if (rows.size() < 3) rows.append({cell->labUserName()->text(), cell->labSchool()->text()});
    }
    ASSERT_FALSE(rows.isEmpty()) << describe();
    for (const Shown& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        GXDCell* cell = rowNamed(row.name);
        ASSERT_TRUE(cell) << describe();
        driver().tap(cell->ivUserHead());
        ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
        auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
        CellUserHome* header = nullptr;
        const bool named = driver().waitFor([&] {
            header = page->headerCell();
            return header && !header->labName()->text().isEmpty();
        });
        EXPECT_TRUE(named) << "the page names nobody\n" << describe();
        if (named) {
            EXPECT_EQ(header->labName()->text().toStdString(), row.name.toStdString());
            EXPECT_FALSE(row.department.isEmpty());
            EXPECT_TRUE(header->labSchool()->text().startsWith(row.department))
                << row.department.toStdString() << " / " << header->labSchool()->text().toStdString();
        }
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(waitForScreen("DynamicController")) << describe();
    }
}

// Inside a row, the followed person's avatar opens that person's page and a post's picture opens
// the pictures, each instead of what the row opens (a post's detail; nothing for a follow row).
// Before, these image views took no touch: the tap fell through to the row. (The feed's votes
// carry no picture to tap.)
TEST_F(FeedNamesTour, APictureOrAvatarInsideARowOpensWhatItShows) {
    ASSERT_TRUE(openFriendsFeed()) << describe();
    driver().settle(1000);
    const struct {
        const char* name;
        std::function<pf::View*(pf::View*)> part;  // the part of a row of the kind, or nullptr
        const char* kind;
        const char* opens;
    } cases[] = {
        {"the followed person's avatar",
         [](pf::View* v) -> pf::View* {
             auto* cell = qobject_cast<GXDCellFollow*>(v);
             return cell ? cell->ivFriendHead() : nullptr;
         },
         "GXDCellFollow", "GXUserDetailsViewController"},
        {"a post's picture",
         [](pf::View* v) -> pf::View* {
             auto* cell = qobject_cast<GXDCellPost*>(v);
             return cell && !cell->ivPoster()->isHidden() ? cell->ivPoster() : nullptr;
         },
         "GXDCellPost", "IMGOrigController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::View* part = nullptr;
        driver().waitFor([&] {
            for (pf::View* view : driver().findAll(c.kind))
                if ((part = c.part(view))) return true;
            return false;
        });
        ASSERT_TRUE(part) << "no row shows it\n" << describe();
        bringRowOnShow(part);
        ASSERT_TRUE(driver().isVisible(part)) << describe();
        driver().tap(part);
        EXPECT_TRUE(waitForScreen(c.opens)) << describe();
        if (driver().screenClass() == QLatin1String("GXUserDetailsViewController")) {
            auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
            EXPECT_TRUE(driver().waitFor([&] {
                CellUserHome* header = page->headerCell();
                return header && header->labName()->text() == QStringLiteral("小红");
            })) << describe();
        }
        // Back to the feed, by the screen's own way back when it shows one.
        if (driver().screenClass() != QLatin1String("DynamicController") && !driver().back())
            driver().screen()->dismissViewController(false);
        ASSERT_TRUE(waitForScreen("DynamicController")) << describe();
    }
}

// A tap on a post's row beside its picture opens the post; there, a participant's avatar opens that
// participant's page. Before, the avatar took no touch and the tap did nothing.
TEST_F(FeedNamesTour, AParticipantsAvatarUnderAPostOpensTheirPage) {
    ASSERT_TRUE(openFriendsFeed()) << describe();
    driver().settle(1000);
    // The list makes rows as they come on show: down it goes, a page at a time, to the first post.
    pf::TableView* list = nullptr;
    for (pf::View* v = driver().findAll("GXDCell").value(0); v && !list; v = v->superview())
        list = qobject_cast<pf::TableView*>(v);
    ASSERT_TRUE(list) << describe();
    GXDCellPost* row = nullptr;
    for (int page = 0; page < 10 && !row; ++page) {
        for (pf::View* view : driver().findAll("GXDCellPost")) {
            auto* cell = qobject_cast<GXDCellPost*>(view);
            if (cell && !cell->ivPoster()->isHidden() && !cell->labUserName()->text().isEmpty()) row = cell;
            if (row) break;
        }
        if (row) break;
        list->setContentOffset(list->contentOffset() + QPointF(0, 300));
        driver().settle(300);
    }
    ASSERT_TRUE(row) << describe();
    bringRowOnShow(row->ivPoster());
    driver().tap(row->labUserName());
    ASSERT_TRUE(waitForScreen("DynamicDetailController")) << describe();
    // The post's pictures come first; its participants are below them.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("参与者"))) << describe();
    GXImgView* avatar = nullptr;
    const bool shown = driver().waitFor([&] {
        for (pf::View* view : driver().findAll("GXImgView")) {
            auto* candidate = qobject_cast<GXImgView*>(view);
            if (candidate && candidate->object() && driver().isVisible(candidate)) {
                avatar = candidate;
                return true;
            }
        }
        return false;
    });
    ASSERT_TRUE(shown) << "no participant on show\n" << describe();
    const QString name = avatar->object()->name();
    ASSERT_FALSE(name.isEmpty());
    driver().tap(avatar);
    ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
    auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
    EXPECT_TRUE(driver().waitFor([&] {
        CellUserHome* header = page->headerCell();
        return header && header->labName()->text() == name;
    })) << name.toStdString()
        << "\n"
        << describe();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
