// The person row of a friend search: what it shows, where its icon strip goes, who hears its taps,
// and an avatar download that never lands on the row's next person.
#include "peers/HttpTestServer.h"
#include "people/CertififyView.h"
#include "people/SearchCell.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Window.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetricsF>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// Leaves onChatClicked at the protocol's default, and so stands for a delegate that does not
// answer chat taps.
struct RecordingDelegate : HeaderClickProtocal {
    void onHeaderClicked(const Friend& person) override { headers << person.fName; }
    QStringList headers;
};

// Answers both taps and keeps them in separate lists, so a test can tell which one arrived.
struct ChatDelegate : RecordingDelegate {
    void onChatClicked(const Friend& person) override { chats << person.fName; }
    QStringList chats;
};

// A picture of one colour, so a single pixel is enough to tell whose avatar is shown.
QByteArray png(Qt::GlobalColor colour) { return testing_support::pngOfColour(8, 8, colour); }

// Runs cells against a loopback server. The server starts first because its address goes into the
// context's configuration; members are destroyed in reverse order, so the application and the
// context go before the server.
class SearchCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        app = std::make_unique<pf::Application>();
    }
    // Counts requests with exactly this path since the server's record began, whether or not their
    // replies have gone out.
    int count(const QString& path) const {
        int n = 0;
        for (const auto& request : server.requests())
            if (request.path == path) ++n;
        return n;
    }

    peers::HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
};

// One cell is filled with all three people in turn, so the test also covers reuse: the
// certification mark shown for the first person must be hidden again for the second.
TEST_F(SearchCellTest, FillsTheRowAndPlacesTheStripAfterTheName) {
    struct Case {
        const char* name;
        const char* gender;
        bool certified;
    };
    const Case cases[] = {{"小红", "2", true}, {"Zhang Wei", "1", false}, {"", "", false}};
    SearchCell cell(QStringLiteral("searchcell"));
    cell.setFrame(QRectF(0, 0, 320, 70));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Friend person;
        person.fName = QString::fromUtf8(c.name);
        person.fSignature = QStringLiteral("签名");
        person.fGender = QString::fromLatin1(c.gender);
        person.certified = c.certified;
        cell.setFrndInfo(person);
        cell.layoutSubviews();
        EXPECT_EQ(cell.sTitleTxt()->text(), person.fName);
        EXPECT_EQ(cell.sSignatureTxt()->text(), "签名");
        EXPECT_EQ(cell.ivCertification()->isHidden(), !c.certified);
        // The certified flag governs the mark alone; the strip's own icon stays hidden even for a
        // certified person.
        EXPECT_TRUE(cell.cerView()->authIcon()->isHidden());
        const double nameWidth = QFontMetricsF(pf::Font::systemFont(16)).horizontalAdvance(person.fName);
        // The strip starts 85 points after the measured name, so an empty name, of width 0, puts
        // it at x = 85. The measure holds only while the cell draws the name in the same 16-point
        // system font.
        EXPECT_EQ(cell.cerView()->frame(), QRectF(nameWidth + 85, 5, 45, 25));
        EXPECT_EQ(cell.ivCertification()->frame(), QRectF(51, 46, 21, 22));
        EXPECT_FALSE(cell.sHeaderView()->image().isNull());  // the default head, no address given
    }
}

TEST_F(SearchCellTest, TapsReachTheDelegateWithTheShownPerson) {
    SearchCell cell;
    Friend person;
    person.fName = QStringLiteral("小明");
    cell.setFrndInfo(person);
    // No delegate: nothing happens.
    cell.onTap();
    cell.sMsgBt()->sendActions(pf::Control::TouchUpInside);

    RecordingDelegate headerOnly;
    cell.setDelegate(&headerOnly);
    cell.onTap();
    cell.sMsgBt()->sendActions(pf::Control::TouchUpInside);  // not answered: nothing
    EXPECT_EQ(headerOnly.headers, QStringList{"小明"});

    ChatDelegate both;
    cell.setDelegate(&both);
    cell.sMsgBt()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(both.chats, QStringList{"小明"});
    // The new delegate hears the chat tap alone: a tap on the message button must not count as a
    // header tap as well.
    EXPECT_TRUE(both.headers.isEmpty());
}

TEST_F(SearchCellTest, TheAvatarIsKeptOnceDownloadedAndNeverLandsOnTheNextPerson) {
    // The first picture is held back 150 ms and the second comes at once, so the replies arrive in
    // the opposite order to the requests. Blue and red tell them apart.
    server.reply("GET", "/fs/late.png", Reply::raw(png(Qt::blue), "image/png").delay(150));
    server.reply("GET", "/fs/now.png", Reply::raw(png(Qt::red), "image/png"));
    SearchCell cell;
    Friend late;
    late.fName = QStringLiteral("慢");
    late.fIconUrl = server.baseUrl() + "/fs/late.png";
    cell.setFrndInfo(late);
    // The first download must have reached the server before the cell is refilled; otherwise no
    // late reply would be on its way and the test would prove nothing.
    EXPECT_TRUE(testing_support::spinUntil([&] { return count("/fs/late.png") == 1; }));

    Friend now;
    now.fName = QStringLiteral("快");
    now.fIconUrl = server.baseUrl() + "/fs/now.png";
    cell.setFrndInfo(now);
    // The cell writes the downloaded picture back into its own copy of the friend, which the last
    // part of the test relies on.
    EXPECT_TRUE(testing_support::spinUntil([&] { return !cell.frndInfo().fIcon.isNull(); }));
    // Past the late reply (the peer's own delay, not the application's).
    QElapsedTimer waited;
    waited.start();
    // Waits 300 ms, twice the reply's delay, while events keep running, so a late picture has had
    // time to do its damage before the checks.
    testing_support::spinUntil([&] { return waited.elapsed() > 300; });
    EXPECT_EQ(cell.frndInfo().fName, "快");
    EXPECT_EQ(cell.sHeaderView()->image().pixels().pixelColor(0, 0), QColor(Qt::red));

    // A friend that already holds its picture asks nothing; a text that is no web address neither.
    const int before = int(server.requests().size());
    // The copy handed back still has its web address but now also holds fIcon, and that picture
    // must be enough to prevent a second download.
    cell.setFrndInfo(cell.frndInfo());
    Friend local;
    local.fIconUrl = QStringLiteral("file:///etc/passwd");
    cell.setFrndInfo(local);
    // Lets pending events run first, so a request that was wrongly started has a chance to show in
    // the count.
    testing_support::spin();
    EXPECT_EQ(int(server.requests().size()), before);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
