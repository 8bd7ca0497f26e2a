// A person page's post row draws the post's own picture: the schoolmate's first post has a red
// photo on its page, and the row on their page shows that photo, not the grey box of a picture that
// never came (its address was one the client could not load).
#include "support/TourFixture.h"

#include "demo/FeedRows.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXDynamicPost.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"

#include <QColor>
#include <QImage>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class PersonPagePictureTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    // The row of the post among the rows on show; null for none.
    GXDCellPost* rowOf(const QString& postId) {
        for (pf::View* view : driver().findAll("GXDCellPost")) {
            auto* row = qobject_cast<GXDCellPost*>(view);
            if (row && row->dynamicPost() && row->dynamicPost()->post.postid == postId) return row;
        }
        return nullptr;
    }
};

// The colours of the picture drawn near its top (the demo's photos are flat colours with a lighter
// band across the middle) and of the photo itself, near enough.
bool sameColour(const QColor& drawn, const QColor& photo) {
    return std::abs(drawn.red() - photo.red()) < 24 && std::abs(drawn.green() - photo.green()) < 24 &&
           std::abs(drawn.blue() - photo.blue()) < 24;
}

TEST_F(PersonPagePictureTour, APagesPostRowDrawsThePostsPhoto) {
    auto* nav = driver().screen() ? driver().screen()->navigationController() : nullptr;
    ASSERT_TRUE(nav) << describe();
    GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserDetailsViewController"),
                                 {{QStringLiteral("userCode"), QStringLiteral("20001")}});
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == QLatin1String("GXUserDetailsViewController");
    })) << describe();
    driver().settle(1500);
    // The schoolmate's first post, below the page's header.
    ASSERT_TRUE(driver().scrollTo(peers::demo::personPostTitle(QStringLiteral("20001"), 0))) << describe();
    GXDCellPost* row = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (row = rowOf(QStringLiteral("up20001-0"))) != nullptr; }))
        << describe();
    const auto drawnColour = [&] {
        const QImage drawn = row->ivPoster()->image().pixels();
        return drawn.isNull() ? QColor() : drawn.pixelColor(drawn.width() / 2, drawn.height() / 5);
    };
    // The download has its time; then the row shows the photo, or never will.
    driver().waitFor([&] { return sameColour(drawnColour(), QColor("#d0021b")); }, 5000);
    EXPECT_TRUE(sameColour(drawnColour(), QColor("#d0021b")))
        << "the row draws " << (drawnColour().isValid() ? drawnColour().name().toStdString() : "nothing")
        << ", not the post's red photo; its address is \""
        << row->dynamicPost()->post.urlPosterMini.toString().toStdString() << "\"";
    driver().look();
    EXPECT_TRUE(driver().looks().loading.isEmpty()) << driver().looks().loading.join('\n').toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
