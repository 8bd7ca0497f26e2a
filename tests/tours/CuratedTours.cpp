// The curated selection of the circle tab as a student walks it: every tile of the headline pages
// and every item of an album opens the object it names, and each of those is one the demo holds.
#include "support/TourFixture.h"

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

    // Taps the text, expects the screen, checks it shows its object, and comes back.
    void openAndComeBack(const QString& text, const QString& screen) {
        SCOPED_TRACE(text.toStdString());
        const QString from = driver().screenClass();
        ASSERT_TRUE(driver().scrollTo(text)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(text)) << driver().describe().toStdString();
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
};

// The three headline pages of six tiles: a subject, an album, a user, a web page, a post and an
// activity on the first, a circle among the next.
TEST_F(CuratedTour, EveryHeadlineTileOpensItsObject) {
    const QList<int> rows[] = {{0, 1}, {0, 1, 2}, {0}};
    for (int page = 1; page <= 3; ++page)
        for (int row = 0; row < 3; ++row)
            for (int index : rows[row]) {
                const int serial = page * 100 + row * 10 + index;
                openAndComeBack(QStringLiteral("第%1页 精选%2").arg(page).arg(row * 10 + index),
                                screenOfType(typeOfSerial(serial)));
                if (HasFatalFailure()) return;
            }
}

// An album's text items (its first row): posts, an activity, another album, a circle, a web page.
TEST_F(CuratedTour, EveryAlbumItemOpensItsObject) {
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("第1页 精选1"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("第1页 精选1"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCullingAlbumController"; }))
        << driver().describe().toStdString();
    for (int serial : {0, 1, 3, 4, 6, 7}) {
        openAndComeBack(QStringLiteral("影集%1").arg(serial), screenOfType(typeOfSerial(serial)));
        if (HasFatalFailure()) return;
    }
}
