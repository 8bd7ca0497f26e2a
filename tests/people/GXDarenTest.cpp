// The talent ranking against the find-people peer: rows and badges, the cache of the first 20 rows
// and what a later visit shows first, failures, one request at a time, the count-up on the test
// clock, and opening a person.
#include "PeopleFindFixture.h"

#include "people/GXDarenCell.h"
#include "people/GXDarenController.h"
#include "people/GXDarenView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "userrows/GXUserDarenModel.h"

#include <QJsonArray>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleFindPeer;
using Reply = peers::HttpTestServer::Reply;

// The image is the resource of that name.
bool isNamed(const pf::Image& image, const QString& name) {
    return !image.isNull() && image.pixels().cacheKey() == pf::Image::named(name).pixels().cacheKey();
}

class GXDarenTest : public PeopleFindTest {
protected:
    GXDarenController* open() { return push(new GXDarenController()); }
    // A row asked as the table asks, and left to the table as the table's rows are.
    static GXDarenCell* cell(GXDarenView* view, int row) {
        pf::TableView* table = view->dataTable()->table();
        pf::TableViewCell* asked = table->dataSource()->cellForRow(table, {0, row});
        if (asked && !asked->parentWidget()) asked->setParent(view->dataTable()->table());
        return qobject_cast<GXDarenCell*>(asked);
    }
    static QByteArray cached() {
        return pf::UserDefaults::standardUserDefaults().dataForKey(
            QString::fromLatin1(GXDarenView::kCacheKey));
    }
};

TEST_F(GXDarenTest, TwentyFiveRowsShowAndTheFirstTwentyAreCachedForTheNextVisit) {
    resetPeers(25);
    GXDarenController* screen = open();
    GXDarenView* view = screen->darenView();
    EXPECT_EQ(screen->title(), "达人榜");
    ASSERT_EQ(view->darenArray().size(), 25);
    EXPECT_EQ(view->dataTable()->table()->numberOfRows(0), 25);
    EXPECT_EQ(view->darenArray()[0]->mdlCodeUser, personCode(0));
    const auto rows = GXUserDarenModel::unarchiveRows(cached());
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows[19]->mdlCodeUser, personCode(19));

    // The next visit shows the 20 cached rows before the reply, then the server's.
    server.clearRecord();
    find->setFault(PeopleFindPeer::kHotPerson, Reply::ok(QJsonObject{{"list", QJsonArray{}}}).delay(200));
    auto* again = new GXDarenController();
    nav->pushViewController(again, false);
    again->view();
    EXPECT_EQ(again->darenView()->darenArray().size(), 20);
    EXPECT_TRUE(again->darenView()->isRequestRunning());
    // A pull-down while the request runs asks nothing more.
    again->darenView()->downloadDaren();
    settle();
    EXPECT_EQ(server.requestCount(PeopleFindPeer::kHotPerson), 1);
    // An accepted reply without rows empties the list; the cache keeps its rows.
    EXPECT_TRUE(again->darenView()->darenArray().isEmpty());
    EXPECT_EQ(GXUserDarenModel::unarchiveRows(cached()).size(), 20);
}

TEST_F(GXDarenTest, FailuresShowTheNetworkTextAndKeepRowsAndCache) {
    GXDarenController* screen = open();
    const auto shown = screen->darenView()->darenArray();
    const QByteArray before = cached();
    toasts();
    for (const Reply& fault :
         {Reply::dropped(), Reply::envelope(0, 1, "拒绝"), Reply::raw("<html>", "text/html")}) {
        find->setFault(PeopleFindPeer::kHotPerson, fault);
        screen->darenView()->downloadDaren();
        settle();
        EXPECT_EQ(toasts(), QStringList{kNetworkFail});
        EXPECT_EQ(screen->darenView()->darenArray(), shown);
        EXPECT_EQ(cached(), before);
    }
}

TEST_F(GXDarenTest, RowsCarryBadgesTrendsAndDescriptions) {
    GXDarenController* screen = open();
    GXDarenView* view = screen->darenView();
    for (int row : {0, 1, 2, 3}) {
        SCOPED_TRACE(row);
        GXDarenCell* c = cell(view, row);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->numButton()->isHidden(), row > 2);
        if (row <= 2) {
            EXPECT_TRUE(isNamed(c->numButton()->image(), QString("choiceness_ic_top%1").arg(row + 1)));
        }
    }
    auto person = std::make_shared<GXUserDarenModel>();
    person->topTrend = "1";
    GXDarenCell row;
    row.setPersonModel(person);
    EXPECT_TRUE(isNamed(row.zhiView()->image(), "choiceness_ic_arrows_up"));
    // A trend of 2 leaves the arrow as it was; nothing said shows the placeholder text, unbadged.
    auto other = std::make_shared<GXUserDarenModel>();
    other->topTrend = "2";
    row.setPersonModel(other);
    EXPECT_TRUE(isNamed(row.zhiView()->image(), "choiceness_ic_arrows_up"));
    EXPECT_EQ(row.descLabel()->text(), "还没想好说点什么");
    EXPECT_EQ(row.descLabel()->textColor(), QColor("#797979"));
    EXPECT_TRUE(row.ivCertification()->isHidden());
    EXPECT_EQ(row.zhiLabel()->text(), "指数:0");
}

TEST_F(GXDarenTest, TheIndexCountsUpOnceInPointEightSeconds) {
    pf::Clock& clock = pf::Clock::shared();
    clock.setManual(true);
    auto person = std::make_shared<GXUserDarenModel>();
    person->topIndex = "800";
    GXDarenCell row;
    row.setPersonModel(person);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:0");
    EXPECT_TRUE(person->haveShowAnimation);
    clock.advance(400);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:400");
    clock.advance(399);
    EXPECT_NE(row.zhiLabel()->text(), "指数:800");
    clock.advance(1);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:800");
    clock.advance(2000);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:800");
    EXPECT_EQ(clock.pendingCount(&row), 0);
    // Shown again, the same person does not count again.
    row.setPersonModel(person);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:800");
    EXPECT_EQ(clock.pendingCount(&row), 0);
    clock.setManual(false);
}

TEST_F(GXDarenTest, EachCountingStepPlaysAPlainAnimationOfTheIndexLabel) {
    // Plays requests as the standard model does and keeps those of the index label.
    struct LabelDriver final : pf::Animation::Driver {
        pf::View* label = nullptr;
        int played = 0;
        pf::Clock::TimerId play(pf::Animation::Request r) override {
            if (r.view == label && r.transition == pf::Animation::Transition::None && !r.animations &&
                qFuzzyCompare(r.duration, GXDarenCell::kLabelAnimationSeconds))
                ++played;
            auto completion = std::move(r.completion);
            return pf::Clock::shared().schedule(qRound64(r.duration * 1000), [completion] {
                if (completion) completion(true);
            });
        }
    } driver;
    pf::Clock& clock = pf::Clock::shared();
    clock.setManual(true);
    auto person = std::make_shared<GXUserDarenModel>();
    person->topIndex = "800";
    GXDarenCell row;
    driver.label = row.zhiLabel();
    pf::Animation::setDriver(&driver);
    const QRectF frame = row.zhiLabel()->frame();
    row.setPersonModel(person);
    EXPECT_EQ(driver.played, 1);
    clock.advance(20);
    EXPECT_EQ(driver.played, 2);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:20");
    // Steps at 0, 20, ..., 780 ms animate; the last one, showing the target, does not.
    clock.advance(780);
    EXPECT_EQ(row.zhiLabel()->text(), "指数:800");
    EXPECT_EQ(driver.played, 40);
    clock.advance(2000);
    EXPECT_EQ(driver.played, 40);
    EXPECT_EQ(row.zhiLabel()->frame(), frame);
    pf::Animation::setDriver(nullptr);
    clock.setManual(false);
}

TEST_F(GXDarenTest, ARowOpensItsPersonAndTheOwnRowTheOwnHome) {
    GXDarenController* screen = open();
    GXDarenView* view = screen->darenView();
    view->dataTable()->table()->tapRowForTesting(pf::IndexPath::forRow(2, 0));
    flush();
    EXPECT_EQ(nav->topViewController()->property("userCode").toString(), personCode(2));
    nav->popViewController(false);
    screen->didClickDarenCell(kMe);
    flush();
    EXPECT_TRUE(qobject_cast<GXUserCenterRootViewController*>(nav->topViewController()));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
