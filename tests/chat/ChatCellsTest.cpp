// The chat rows and cards: times, badges, the card factory with its heights, prices and targets.
#include "ChatScreensFixture.h"
#include "chat/FriendCell.h"
#include "chat/GXChatCell.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXChatTextMetrics.h"
#include "chat/HelloCell.h"
#include "chat/ImageCell.h"
#include "chat/SMCell.h"
#include "chat/TextCell.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "session/GXUserCenterModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// Builds the moment from wall-clock fields in the machine's own time zone. The expected texts
// below are wall-clock times too, so the rows hold in whichever zone the tests run.
qint64 localMs(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toMSecsSinceEpoch();
}

// The rows pin where the wording changes. Within one clock hour the minutes count: 10:03 seen at
// 10:07 is "刚刚", at 10:08 "5分钟前". Once the hour differs the time itself is shown, even for a short
// gap: 10:58 seen at 11:02 is 4 minutes old but reads "10:58". On another day the date comes
// before it, so two minutes across midnight give "26-12-31 23:59".
TEST(ChatTimeTest, RelativeTimeComparesCalendarFields) {
    struct Row {
        const char* name;
        qint64 now;
        qint64 then;
        const char* expected;  // nullptr: a null text
    } rows[] = {
        {"negative time", localMs(2026, 5, 1, 10, 0), -1000, nullptr},
        {"in the future", localMs(2026, 5, 1, 10, 0), localMs(2026, 5, 1, 10, 30), "刚刚"},
        {"the very moment", localMs(2026, 5, 1, 10, 0), localMs(2026, 5, 1, 10, 0), "刚刚"},
        {"same hour, 4 minutes", localMs(2026, 5, 1, 10, 7), localMs(2026, 5, 1, 10, 3), "刚刚"},
        {"same hour, 5 minutes", localMs(2026, 5, 1, 10, 8), localMs(2026, 5, 1, 10, 3), "5分钟前"},
        {"same hour, 56 minutes", localMs(2026, 5, 1, 10, 59), localMs(2026, 5, 1, 10, 3), "56分钟前"},
        {"previous hour, 4 minutes ago", localMs(2026, 5, 1, 11, 2), localMs(2026, 5, 1, 10, 58), "10:58"},
        {"yesterday", localMs(2026, 5, 2, 9, 0), localMs(2026, 5, 1, 10, 58), "26-05-01 10:58"},
        {"turn of the year", localMs(2027, 1, 1, 0, 1), localMs(2026, 12, 31, 23, 59), "26-12-31 23:59"},
        {"late December week", localMs(2026, 12, 30, 12, 0), localMs(2026, 12, 29, 8, 5), "26-12-29 08:05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The function under test is given no present moment, so the row's "now" must be in place
        // through this clock before the call. Each row makes its own.
        testing_support::ManualClock clock(row.now);
        // The interval is in seconds while the rows hold milliseconds; dividing by 1000.0 keeps
        // the fraction, and -1000 becomes -1.0, the negative case.
        const QString text = GXChatCell::relativeTimeWithInterval(row.then / 1000.0);
        if (!row.expected) {
            // Checked with isNull because a null QString compares equal to an empty one, so a
            // comparison with "" could not tell them apart.
            EXPECT_TRUE(text.isNull());
        } else {
            EXPECT_EQ(text, QString::fromUtf8(row.expected));
        }
    }
}

// Goes from the static text helpers to a live cell. One Chatter is shared by the test and the
// cell, and its fields are changed in place between the checks, so the order of the blocks
// matters.
TEST(ConversationRowTest, BadgesAndDetailTexts) {
    const struct {
        int unread;
        const char* badge;
    } badges[] = {{-1, ""}, {0, ""}, {1, "1"}, {9, "9"}, {10, "N"}, {120, "N"}};
    // Counts of zero or below leave the badge empty, one digit is shown as it is, and from 10 on
    // the text is "N" whatever the number.
    for (const auto& b : badges)
        EXPECT_EQ(FriendCell::badgeText(b.unread), QString::fromUtf8(b.badge)) << b.unread;

    // The second field, the message type, picks the text: "2" and "3" get a fixed wording in place
    // of their address, "1" shows its content.
    EXPECT_EQ(FriendCell::detailText(LatterstMsg{0, "2", "http://x/p.jpg", 1, 1, "u"}), "图片消息");
    EXPECT_EQ(FriendCell::detailText(LatterstMsg{0, "3", "http://x/a.caf", 1, 1, "u"}), "录音消息");
    EXPECT_EQ(FriendCell::detailText(LatterstMsg{0, "1", "hello", 1, 1, "u"}), "hello");
    EXPECT_EQ(FriendCell::detailText(std::nullopt), "");

    // A partner without a name shows the code; the fixed rows never take an avatar tap.
    auto chatter = std::make_shared<Chatter>();
    chatter->f_id = "10007";
    chatter->f_unreadCount = 12;
    FriendCell cell;
    // With no last message given, the time label stays empty, as checked below.
    cell.setMchatter(chatter, std::nullopt);
    EXPECT_EQ(cell.textLabel()->text(), "10007");
    EXPECT_EQ(cell.labTime()->text(), "");
    EXPECT_TRUE(cell.avatar()->isUserInteractionEnabled());
    // A partner without a photo shows the default head of its sex (the girl's for "2").
    for (const auto& [gender, head] : {std::pair{"2", "com_ic_defaultavatar_girl"},
                                       {"1", "com_ic_defaultavatar_boy"},
                                       {"", "com_ic_defaultavatar_boy"}}) {
        SCOPED_TRACE(gender);
        chatter->f_gender = QString::fromLatin1(gender);
        // The cell was not handed the new gender; refresh() makes it read the shared Chatter
        // again.
        cell.refresh();
        const QImage expected = pf::Image::named(QString::fromLatin1(head)).pixels();
        // If the head could not be loaded, a cell without a picture would match a null image and
        // the comparison would prove nothing.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(cell.avatar()->image().pixels(), expected);
    }
    // "100" is one of the fixed rows, and the code the system cards below are sent under. The
    // avatar stops taking taps once the row is refreshed with it.
    chatter->f_id = "100";
    cell.refresh();
    EXPECT_FALSE(cell.avatar()->isUserInteractionEnabled());

    // The badge follows "fcertchanged" for its own partner only.
    chatter->f_id = "10007";
    cell.setMchatter(chatter, std::nullopt);
    EXPECT_TRUE(cell.ivCertification()->isHidden());
    // The address is set without a refresh, so from here on the badge can appear through the
    // notification alone.
    chatter->f_certifyURL = "http://127.0.0.1:9/cert.png";
    // The address is already there when this goes out for "other"; that the badge stays hidden
    // shows that the cell compares the userid.
    pf::NotificationCenter::defaultCenter().postNotificationName("fcertchanged", nullptr,
                                                                 {{"userid", "other"}});
    EXPECT_TRUE(cell.ivCertification()->isHidden());
    pf::NotificationCenter::defaultCenter().postNotificationName("fcertchanged", nullptr,
                                                                 {{"userid", "10007"}});
    // Read right after the post, with no turn of the event loop: the badge view is shown without
    // waiting for its picture.
    EXPECT_FALSE(cell.ivCertification()->isHidden());
}

// A system card as the store would hold it, with no title, picture, address or price; tests add
// what they need. The parse type and the object type are separate arguments because the card's
// class follows the first, its price and tap target the second.
ChatMsg card(int parseType, int smType, const QString& text = "卡片的正文") {
    ChatMsg m;
    m.m_msgType = "1";
    m.m_msgContent = text;
    m.m_senderId = "100";
    m.smType = smType;
    m.smParseType = parseType;
    return m;
}

// Known parse types are matched exactly, not by their hundreds: 102 has the same object type as
// 101 (102 / 100 = 1) and still gets the plain SMCell. -5 / 100 truncates to 0.
TEST(SystemCardTest, FactoryPicksTheKindByParseTypeAndUnknownKindsGetNoRow) {
    const struct {
        int parseType;
        const char* name;
    } kinds[] = {{101, "SMPostCell"},
                 {201, "SMActivityCell"},
                 {301, "SMSubjectCell"},
                 {401, "SMAlbumCell"},
                 {501, "SMCircleCell"},
                 {601, "SMUserCell"},
                 {701, "SMDirectCell"},
                 {801, "SMGoodsCell"},
                 {901, "SMHypelinkCell"},
                 {1001, "SMShopCell"},
                 {1101, "SMOrderDetailCell"},
                 {1201, "SMGradeQueryCell"},
                 {0, "SMCell"},
                 {102, "SMCell"},
                 {-5, "SMCell"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.parseType);
        const ChatMsg m = card(kind.parseType, kind.parseType / 100);
        // The factory returns a raw pointer that the caller owns, hence the unique_ptr.
        std::unique_ptr<SMCell> cell(SMCell::cellForMsg(m));
        EXPECT_EQ(cell->reuseIdentifier(), kind.name);
        EXPECT_EQ(cell->msg().smParseType, kind.parseType);
        const bool known = QString(kind.name) != "SMCell";
        // An unknown kind still yields a cell object, but its height is not above zero, so it
        // takes no room in the list.
        EXPECT_EQ(SMCell::heightForMsg(m) > 0, known);
        if (known) {
            // The card lays out to the row: its bubble ends within the row.
            cell->setFrame(QRectF(0, 0, 320, SMCell::heightForMsg(m)));
            // Runs the layout now, so the frame read below belongs to the row height set just
            // before.
            cell->layoutIfNeeded();
            EXPECT_EQ(cell->labTip()->text(), "点击查看详情");
            EXPECT_GT(cell->ctnContent()->frame().height(), 0);
        }
    }
}

// Font heights are measured and the remaining parts are fixed numbers. The grade card (1201)
// serves as the baseline, and the other kinds are checked by what they add to it.
TEST(SystemCardTest, HeightFormulaByKindWithTheFixedFont) {
    const double l14 = pf::Font::lineHeight(pf::Font::systemFont(14));
    const double l10 = pf::Font::lineHeight(pf::Font::systemFont(10));
    const ChatMsg plain = card(1201, 12);
    const double c =
        GXChatTextMetrics::heightWithString(plain.m_msgContent, pf::Font::systemFont(14), 205, 0, 2);
    EXPECT_DOUBLE_EQ(SMCell::heightForMsg(plain), l10 + 25 + c + 20 + 0 + 31);

    // The cards share the same default body text, so the body and the common parts cancel out in
    // the subtraction and what is left belongs to the kind.
    const auto extra = [&](ChatMsg m) { return SMCell::heightForMsg(m) - SMCell::heightForMsg(plain); };
    ChatMsg circle = card(501, 5);
    EXPECT_DOUBLE_EQ(extra(circle), 45);
    ChatMsg activity = card(201, 2);  // the poster band counts without a picture too
    // The heights are subtracted after adding a fraction that binary cannot hold exactly, so the
    // check allows a tiny rounding error.
    EXPECT_NEAR(extra(activity), l14 + 102.56807, 1e-9);
    ChatMsg subject = card(301, 3);
    EXPECT_DOUBLE_EQ(extra(subject), l14 + 10);
    // The same card is measured again with a picture: the address alone adds 143.68983, nothing is
    // loaded for it.
    subject.smImageurl = "http://127.0.0.1/s.jpg";
    EXPECT_NEAR(extra(subject), l14 + 10 + 143.68983, 1e-9);
    ChatMsg post = card(101, 1);
    // With a title and a picture the post adds l14 + 10 + 55; the shop card below has neither and
    // adds just the 55, so the title accounts for l14 + 10.
    post.smTitle = "标题";
    post.smImageurl = "http://127.0.0.1/p.jpg";
    EXPECT_DOUBLE_EQ(extra(post), l14 + 10 + 55);
    ChatMsg shop = card(1001, 10);  // no title: the poster box alone
    EXPECT_DOUBLE_EQ(extra(shop), 55);
    EXPECT_DOUBLE_EQ(SMCell::heightForMsg(card(801, 8)), SMCell::heightForMsg(shop));
}

// Sends the notices through the inbox and reads them back from the store, so the price travels the
// whole way from a JSON string to the text on the card.
TEST(SystemCardTest, PricesKeepTheirCentsAndFollowTheObjectType) {
    QTemporaryDir dir;
    pf::UserDefaults::standardUserDefaults().setObject("me", "username");
    // Declared after the folder and before the inbox: destruction runs backwards, so the inbox
    // goes before the store it points to, and the store before its folder is deleted.
    GXChatStore store(dir.path() + "/moraq.sqlite");
    GXChatInbox inbox(&store);
    // Wraps the values as a chat message body: the card's own fields sit under "extension", all of
    // them as strings, next to the ordinary type and message.
    const auto notice = [&](const char* type, const char* parseType, const char* posts, const char* id) {
        const QVariantMap body{
            {"type", "1"},
            {"message", "订单提醒"},
            {"extension", QVariantMap{{"type", type}, {"parseType", parseType}, {"posts", posts}}}};
        EXPECT_TRUE(inbox.chatMsgComing(
            {{"senderId", "100"},
             {"receiverId", "me"},
             {"msgBody", QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(body)).toJson())},
             {"stanzaId", id}}));
    };
    notice("8", "801", "12.5", "a");
    notice("11", "1101", "12", "b");
    notice("10", "1001", "7.25", "c");
    const QList<ChatMsg> stored = store.privateHistory(*inbox.fetchSystemUser());
    // Stops the test here if a notice is missing, since the lines below index the list. The
    // indexes follow the order in which the notices came.
    ASSERT_EQ(stored.size(), 3);
    // "12.5" gains its second decimal and "12" gains both. The shop notice carried 7.25 but shows
    // no price, as its object type has none.
    EXPECT_EQ(SMCell::priceText(stored[0]), "价格: 12.50");
    EXPECT_EQ(SMCell::priceText(stored[1]), "订单价格: 12.00");
    EXPECT_EQ(SMCell::priceText(stored[2]), "");
    ChatMsg shopAsGoods = card(1001, 8);  // the class follows the parse type, the price the object type
    shopAsGoods.smPosts = 3;
    std::unique_ptr<SMCell> cell(SMCell::cellForMsg(shopAsGoods));
    EXPECT_EQ(cell->reuseIdentifier(), "SMShopCell");
    EXPECT_EQ(SMCell::priceText(shopAsGoods), "价格: 3.00");
    // The defaults are shared by the whole test program, so the user's code is taken out again.
    pf::UserDefaults::standardUserDefaults().removeObjectForKey("username");
}

// The object type picks the screen and smURL carries the id it opens with. For type 6 the id is
// also compared with the current user's code: "me" opens the user's own centre, "u2" the details
// of that user.
TEST(SystemCardTest, TapTargetsByObjectType) {
    const struct {
        int smType;
        const char* url;
        const char* screen;
        const char* key;
        // Goods, shop and order ids are expected as numbers, the others as text. An id that is no
        // number, such as "x", becomes 0 and the target stays.
        QVariant value;
    } rows[] = {
        {1, "p9", "DynamicDetailController", "initpostid", "p9"},
        {2, "a1", "GXActivityDetailsViewController", "activityId", "a1"},
        {5, "c3", "GXCircleDetailsViewController", "circleId", "c3"},
        {6, "me", "GXUserCenterRootViewController", "shouldShowBack", true},
        {6, "u2", "GXUserDetailsViewController", "userCode", "u2"},
        {8, "42", "GoodsDetaillController", "productId", 42},
        {8, "x", "GoodsDetaillController", "productId", 0},
        {10, "7", "ShopDetailController", "shopId", 7},
        {11, "9", "OrderDetailController", "orderId", 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.screen) + " " + row.url);
        // Rebuilds a matching parse type from the object type, for example 8 * 100 + 1 = 801.
        ChatMsg m = card(row.smType * 100 + 1, row.smType);
        m.smURL = row.url;
        const SMCell::TapTarget target = SMCell::tapTarget(m, "me");
        EXPECT_EQ(target.screen, row.screen);
        EXPECT_EQ(target.values.value(row.key), row.value);
    }
    ChatMsg link = card(901, 9);
    // A link card takes its address from smContent; smURL is left empty here to show it.
    link.smContent = "http://127.0.0.1/page";
    EXPECT_EQ(SMCell::tapTarget(link, "me").values.value("url"), "http://127.0.0.1/page");
    // A grade card is recognised by a flag of its own. The object types 13 and 0 below lead
    // nowhere, so their targets are invalid.
    EXPECT_TRUE(SMCell::tapTarget(card(1201, 12), "me").gradeQuery);
    EXPECT_FALSE(SMCell::tapTarget(card(1301, 13), "me").isValid());
    EXPECT_FALSE(SMCell::tapTarget(card(0, 0), "me").isValid());
}

using peers::HttpTestServer;

// One solid colour, so a single pixel is enough to tell which picture a view shows.
QByteArray pngOf(const QColor& color) { return testing_support::pngOfColour(30, 30, color); }

class ChatCellPeersTest : public ChatScreensFixture {};

// The own bubbles show the current user's photo (cached, or fetched once over the default of the
// user's gender); the partner's bubbles keep the partner's.
TEST_F(ChatCellPeersTest, OwnBubblesShowTheCurrentUsersPhoto) {
    const QString photo = server.baseUrl() + "/photos/me.png";
    server.reply("GET", "/photos/me.png", HttpTestServer::Reply::raw(pngOf(Qt::red), "image/png"));
    GXUserCenterModel me;
    GXUserCenterModel* current = nullptr;
    // The source reads the local variable by reference, so assigning it in the loop changes the
    // user the next cell sees.
    GXUserCenterModel::setCurrentSource([&] { return current; });
    auto partner = std::make_shared<Chatter>();
    partner->f_id = "u1";
    ChatMsg own;
    own.m_senderId = "me";
    own.m_msgType = "1";
    own.m_msgContent = "hi";

    const QImage boy = pf::Image::named("com_ic_defaultavatar_boy").pixels();
    const QImage girl = pf::Image::named("com_ic_defaultavatar_girl").pixels();
    // The order of the rows matters: the third fetches the photo and leaves it cached for the
    // fourth. A null "first" stands for the photo itself being expected at once.
    struct Row {
        const char* name;
        bool model;
        int gender;
        QString photo;
        QImage first;
        bool fetched;
    } rows[] = {
        {"no user loaded yet", false, 0, {}, boy, false},
        {"no photo: the default of the gender", true, 2, {}, girl, false},
        {"photo not cached: default, then the photo", true, 2, photo, girl, true},
        {"photo cached: at once", true, 1, photo, QImage(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Makes the request counts below those of this row alone.
        server.clearRecord();
        me.gender = row.gender;
        me.mdlUserPhotoUrl = row.photo;
        current = row.model ? &me : nullptr;
        TextCell cell;
        cell.setSenderId("u1");
        cell.setUser(partner, own);
        if (!row.first.isNull()) {
            EXPECT_EQ(cell.ivHead()->image().pixels(), row.first);
        } else {
            // Read straight after setUser, before the event loop turns, so the photo can have come
            // from the cache but not from a download.
            EXPECT_EQ(cell.ivHead()->image().pixels().pixelColor(0, 0), QColor(Qt::red));
        }
        if (row.fetched) {
            ASSERT_TRUE(testing_support::spinUntil(
                [&] { return cell.ivHead()->image().pixels().pixelColor(0, 0) == QColor(Qt::red); }));
            EXPECT_EQ(server.requestCount("/photos/me.png"), 1);
        } else {
            EXPECT_EQ(server.requestCount("/photos/me.png"), 0);
        }
    }
    // The partner's message keeps the partner's picture.
    ChatMsg theirs = own;
    // The message differs from the own one in its sender alone, and that is enough to switch the
    // bubble to the partner's head.
    theirs.m_senderId = "u1";
    TextCell other;
    other.setSenderId("u1");
    other.setUser(partner, theirs);
    EXPECT_EQ(other.ivHead()->image().pixels(), boy) << "the partner without a photo: the boy's default head";
    // The source refers to locals of this test, so it is unset before they go out of scope.
    GXUserCenterModel::setCurrentSource(nullptr);
}

// The badge: the current user's for own messages, the partner's otherwise; read from the file
// cache, fetched once when missing; no address, no badge.
TEST_F(ChatCellPeersTest, CertificationBadgesComeFromTheFileCache) {
    // The user and the certified partner share one badge address. That is why the first row's
    // download lets the second row expect no request at all.
    const QString badge = server.baseUrl() + "/badges/v.png";
    server.reply("GET", "/badges/v.png", HttpTestServer::Reply::raw(pngOf(Qt::green), "image/png"));
    GXUserCenterModel me;
    me.urlAuthIcon = badge;
    GXUserCenterModel::setCurrentSource([&] { return &me; });
    auto certified = std::make_shared<Chatter>();
    certified->f_id = "u1";
    certified->f_certifyURL = badge;
    auto plain = std::make_shared<Chatter>();
    plain->f_id = "u2";
    // The first row pairs an own message with a partner who has no badge, so the one shown must be
    // the user's. The third turns it round: the user has a badge, but it must not appear on the
    // partner's message.
    struct Row {
        const char* name;
        std::shared_ptr<Chatter> partner;
        const char* sender;
        bool shown;
        int fetches;
    } rows[] = {
        {"own message: the user's badge, fetched", plain, "me", true, 1},
        {"partner's badge: now from the cache", certified, "u1", true, 0},
        {"partner without one", plain, "u2", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRecord();
        ChatMsg m;
        m.m_senderId = row.sender;
        m.m_msgType = "1";
        TextCell cell;
        cell.setSenderId(row.partner->f_id);
        cell.setUser(row.partner, m);
        // Checked before waiting for the picture: the view is already visible while the first
        // row's badge is still on its way.
        EXPECT_EQ(cell.ivCertification()->isHidden(), !row.shown);
        if (row.shown) {
            ASSERT_TRUE(testing_support::spinUntil([&] {
                return cell.ivCertification()->image().pixels().pixelColor(0, 0) == QColor(Qt::green);
            }));
        }
        EXPECT_EQ(server.requestCount("/badges/v.png"), row.fetches);
    }
    GXUserCenterModel::setCurrentSource(nullptr);
}

// A received picture's thumbnail is fetched by itself only over Wi-Fi; on other networks the
// placeholder waits for a tap, which fetches the thumbnail address, not the full picture.
TEST_F(ChatCellPeersTest, ThumbnailsComeByThemselvesOnlyOverWiFi) {
    const QString full = server.baseUrl() + "/fileserver/file/?filePath=/picture/9.jpg";
    // The route is matched by path without the query, so this reply serves the full picture and
    // the thumbnail alike. Which one was asked for is settled by the request's target at the end
    // of the loop.
    server.reply("GET", "/fileserver/file/", HttpTestServer::Reply::raw(pngOf(Qt::blue), "image/png"));
    auto partner = std::make_shared<Chatter>();
    partner->f_id = "u1";
    ChatMsg received;
    received.m_senderId = "u1";
    received.m_msgType = "2";
    received.m_msgContent = full;
    const double placeholderRow = 72 + pf::Font::lineHeight(pf::Font::systemFont(10)) + 54;
    struct Row {
        const char* name;
        pf::Reachability::NetworkStatus network;
        bool fetchedAtOnce;
    } rows[] = {
        {"Wi-Fi", pf::Reachability::NetworkStatus::ReachableViaWiFi, true},
        {"cellular", pf::Reachability::NetworkStatus::ReachableViaWWAN, false},
        {"no network", pf::Reachability::NetworkStatus::NotReachable, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRecord();
        // The previous row left the thumbnail in the file cache; with it there, the cell would
        // have nothing to fetch.
        QFile::remove(GXFileManager::chatFilePathForURL(QUrl(ImageCell::thumbnailAddress(full))));
        pf::Reachability::shared().setStatusForTesting(row.network);
        // With no thumbnail on disk the row has the placeholder's height, whatever the network.
        EXPECT_DOUBLE_EQ(ImageCell::heightForMsg(received), placeholderRow);
        ImageCell cell;
        cell.setSenderId("u1");
        cell.setUser(partner, received);
        if (!row.fetchedAtOnce) {
            // Gives an unwanted request the chance to reach the server before the count is
            // checked.
            testing_support::spin();
            EXPECT_EQ(server.requestCount(), 0);
            // The tap fetches even when the status says there is no network; the loopback server
            // still answers, as just the reported status was changed.
            cell.imgClicked();
        }
        // Waits for the file rather than the request, so the download is complete before the cell
        // goes out of scope.
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return GXFileManager::isChatFileExist(QUrl(ImageCell::thumbnailAddress(full))); }));
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_TRUE(server.lastRequest().target.endsWith("&w=200&h=240"));
    }
    // The reachability object is shared, so the forced status is undone for the tests after this
    // one.
    pf::Reachability::resetForTesting();
}

TEST(ChatRowsTest, GreetingNamesAndThumbnailRules) {
    // The greeting cells below are given no user, so this stored code is what makes "me" the own
    // side.
    pf::UserDefaults::standardUserDefaults().setObject("me", "username");
    auto partner = std::make_shared<Chatter>();
    partner->f_id = "u1";
    partner->f_name = "小明";
    ChatMsg hello;
    hello.isHello = true;
    hello.m_msgContent = "你好";
    hello.m_senderId = "me";
    HelloCell mine;
    mine.setUser(partner, hello);
    // The first label names the sender and the second the receiver, with "我" standing for the user
    // on either side.
    EXPECT_EQ(mine.labName1()->text(), "我");
    EXPECT_EQ(mine.labName2()->text(), "小明");
    hello.m_senderId = "u1";
    HelloCell theirs;
    theirs.setUser(partner, hello);
    EXPECT_EQ(theirs.labName1()->text(), "小明");
    EXPECT_EQ(theirs.labName2()->text(), "我");
    // A long greeting counts one line.
    ChatMsg longer = hello;
    longer.m_msgContent = QString(200, QChar(u'好'));
    EXPECT_DOUBLE_EQ(HelloCell::heightForMsg(longer), HelloCell::heightForMsg(hello));
    pf::UserDefaults::standardUserDefaults().removeObjectForKey("username");

    EXPECT_EQ(ImageCell::thumbnailAddress("http://h/f?filePath=/p.jpg"),
              "http://h/f?filePath=/p.jpg&w=200&h=240");
    // An address that already carries a size is left as it is, so the parameters are not added
    // twice.
    EXPECT_EQ(ImageCell::thumbnailAddress("http://h/f?filePath=/p.jpg&w=320&h=480"),
              "http://h/f?filePath=/p.jpg&w=320&h=480");
    // The picture is fitted into 200 by 240 and the tighter side decides. For 400 by 300 the
    // ratios are 0.5 and 0.8, giving 0.5; for 100 by 480 they are 2 and 0.5, so the height
    // decides.
    EXPECT_DOUBLE_EQ(ImageCell::fittingFactor(QSizeF(400, 300)), 0.5);
    EXPECT_DOUBLE_EQ(ImageCell::fittingFactor(QSizeF(200, 240)), 1.0);
    EXPECT_DOUBLE_EQ(ImageCell::fittingFactor(QSizeF(100, 480)), 0.5);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
