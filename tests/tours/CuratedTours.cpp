// The curated selection of the circle tab as a student walks it: every tile of the headline pages
// and every item of an album opens the object it names, and each of those is one the demo holds.
#include "support/TourFixture.h"

#include "headlines/CullingSquareView.h"
#include "platform/TableView.h"

#include <QTest>
#include <QWindow>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// The screen a tile or album item of an object type opens.
QString screenOfType(int type) {
    switch (type) {
        case 1:
            return QStringLiteral("DynamicDetailController");
        case 2:
            return QStringLiteral("GXActivityDetailsViewController");
        case 3:
            return QStringLiteral("GXCullingSubjectController");
        case 4:
            return QStringLiteral("GXCullingAlbumController");
        case 5:
            return QStringLiteral("GXCircleDetailsViewController");
        case 6:
            return QStringLiteral("GXUserDetailsViewController");
        case 9:
            return QStringLiteral("GXWebviewController");
        default:
            return {};
    }
}

// The demo's tiles and album items take the object types in this turn by their serial number.
int typeOfSerial(int serial) {
    constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 9};
    return kTypes[serial % 7];
}

// Texts of a screen that says the object it was opened for is not there.
const char* const kNotThere[] = {"帖子已被删除", "该圈子不存在", "用户不存在", "重新加载", "不存在"};

}  // namespace

class CuratedTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    }

    // Taps (with `tap`), expects the screen, checks it shows its object, and comes back.
    void openAndComeBack(const QString& what, const QString& screen, const std::function<bool()>& tap) {
        SCOPED_TRACE(what.toStdString());
        const QString from = driver().screenClass();
        ASSERT_TRUE(tap()) << driver().describe().toStdString();
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == screen; }))
            << "expected " << screen.toStdString() << "\n"
            << driver().describe().toStdString();
        driver().settle(1500);
        for (const char* words : kNotThere)
            EXPECT_FALSE(driver().find(QString::fromUtf8(words), true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == from; }))
            << driver().describe().toStdString();
    }
    // A text tile or item: found by its text.
    void openAndComeBack(const QString& text, const QString& screen) {
        openAndComeBack(text, screen, [&] { return driver().scrollTo(text) && driver().tap(text); });
    }
    // The poster on screen: the tile as wide as the row.
    pf::View* posterShown() {
        for (pf::View* view : driver().findAll("CullingSquareView"))
            if (static_cast<CullingSquareView*>(view)->cullingitem().width == 4) return view;
        return nullptr;
    }
    // A picture tile shows no title: found by its entry's, among the tiles on screen.
    pf::View* tileTitled(const QString& title) {
        for (pf::View* view : driver().findAll("CullingSquareView"))
            if (static_cast<CullingSquareView*>(view)->cullingitem().title == title) return view;
        return nullptr;
    }
};

// The six tiles of the first two headline pages, the second one reached by scrolling down: a
// subject, an album, a user, a web page, a post and an activity, then an album, a circle, a post, an
// activity, a subject and an album.
TEST_F(CuratedTour, EveryHeadlineTileOpensItsObject) {
    const QList<int> rows[] = {{0, 1}, {0, 1, 2}, {0}};
    for (int page = 1; page <= 2; ++page)
        for (int row = 0; row < 3; ++row)
            for (int index : rows[row]) {
                const int serial = page * 100 + row * 10 + index;
                const QString title = QStringLiteral("第%1页 精选%2").arg(page).arg(row * 10 + index);
                const QString screen = screenOfType(typeOfSerial(serial));
                if (row == 0) {
                    // The page's picture tiles, just above its first text tile.
                    openAndComeBack(title, screen, [&] {
                        if (!driver().scrollTo(QStringLiteral("第%1页 精选10").arg(page))) return false;
                        pf::View* tile = tileTitled(title);
                        if (tile) driver().tap(tile);
                        return tile != nullptr;
                    });
                } else {
                    openAndComeBack(title, screen);
                }
                if (HasFatalFailure()) return;
            }
}

// An album's text items (its first row): posts, an activity, another album, a circle, a web page.
TEST_F(CuratedTour, EveryAlbumItemOpensItsObject) {
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("第1页 精选10"))) << driver().describe().toStdString();
    pf::View* album = tileTitled(QStringLiteral("第1页 精选1"));
    ASSERT_NE(album, nullptr) << driver().describe().toStdString();
    driver().tap(album);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCullingAlbumController"; }))
        << driver().describe().toStdString();
    for (int serial : {0, 1, 3, 4, 6, 7}) {
        openAndComeBack(QStringLiteral("影集%1").arg(serial), screenOfType(typeOfSerial(serial)));
        if (HasFatalFailure()) return;
    }
}

// A finger drawn up the headline pages from the poster and from a text tile: the pages move on by
// one, and neither the poster nor the tile opens.
TEST_F(CuratedTour, ADragFromThePosterOrATileMovesThePages) {
    ASSERT_TRUE(driver().waitForText(QStringLiteral("第1页 精选10"))) << driver().describe().toStdString();
    const struct {
        const char* name;
        std::function<pf::View*()> start;
    } starts[] = {
        {"the poster", [&] { return posterShown(); }},
        {"a tile", [&] { return driver().find(QStringLiteral("第1页 精选10")); }},
    };
    pf::TableView* pages = nullptr;
    for (QWidget* up = posterShown(); up && !pages; up = up->parentWidget())
        pages = qobject_cast<pf::TableView*>(up);
    ASSERT_TRUE(pages) << driver().describe().toStdString();
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        pages->setContentOffset(QPointF());
        driver().settle(300);
        pf::View* from = start.start();
        ASSERT_TRUE(from) << driver().describe().toStdString();
        const QString screen = driver().screenClass();
        const QRectF shown(QPointF(from->mapTo(driver().window(), QPoint(0, 0))), QSizeF(from->size()));
        // From low on the view up by 100 points: the finger leaves it on the poster.
        const QPointF down(shown.center().x(), shown.bottom() - 10), up = down - QPointF(0, 100);
        // Through the window, a frame of the finger's move at a time.
        QWindow* const handle = driver().window()->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, down.toPoint());
        for (int step = 1; step <= 8; ++step) {
            driver().settle(16);
            QTest::mouseMove(handle, (down + (up - down) * (step / 8.0)).toPoint());
        }
        EXPECT_TRUE(pages->isDragging());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, up.toPoint());
        driver().settle(600);
        EXPECT_EQ(driver().screenClass(), screen) << "the drag opened what it began on";
        EXPECT_EQ(pages->contentOffset().y(), pages->frame().height()) << driver().describe().toStdString();
        if (driver().screenClass() != screen) {
            ASSERT_TRUE(driver().back());
            driver().settle(600);
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
