// The counts of the student's own home are the lengths of the lists they open: each tile's number
// against the entries the peers gave that list once it was scrolled to its end.
#include "support/TourFixture.h"

#include "peers/HttpTestServer.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

QJsonObject dataOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object().value("json").toObject().value("data").toObject();
}

}  // namespace

class HomeCountsTour : public TourTest {
protected:
    // The entries of every answer to the path so far in this tour, each once.
    int answeredEntries(const QString& path) {
        QSet<QByteArray> entries;
        for (const auto& exchange : tourExchanges()) {
            if (exchange.path != path) continue;
            for (const QJsonValue& entry : dataOf(exchange.body).value("list").toArray())
                entries.insert(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact));
        }
        return int(entries.size());
    }
    // Each answer to the path: the people of its list, for a count that differs from them.
    std::string answers(const QString& path) {
        std::string out;
        for (const auto& exchange : tourExchanges()) {
            if (exchange.path != path) continue;
            out += "\n  #" + std::to_string(exchange.index) + ":";
            for (const QJsonValue& entry : dataOf(exchange.body).value("list").toArray())
                out += " " + entry.toObject().value("codeUser").toString().toStdString();
        }
        return out;
    }
    // The latest answer to the path.
    QJsonObject lastAnswer(const QString& path) {
        const auto exchanges = tourExchanges();
        for (qsizetype i = exchanges.size() - 1; i >= 0; --i)
            if (exchanges.at(i).path == path) return dataOf(exchanges.at(i).body);
        return {};
    }
};

TEST_F(HomeCountsTour, EveryCountIsTheLengthOfItsList) {
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }));
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }))
        << driver().describe().toStdString();
    driver().settle(1500);
    struct Tile {
        const char* title;
        SocialInfoButton* (CellUserHome::*tile)() const;
        const char* path;  // the list it opens; empty: the favourites' own totals
    };
    const Tile tiles[] = {
        {"关注", &CellUserHome::btnFollow, "/sid/userCenterService/vid/getAttentionList"},
        {"粉丝", &CellUserHome::btnFan, "/sid/userCenterService/vid/getFanList"},
        {"帖子", &CellUserHome::btnPost, "/sid/userCenterService/vid/getPostList"},
        {"评论", &CellUserHome::btnComment, "/sid/userCenterService/vid/getCommentList"},
        {"活动", &CellUserHome::btnActivity, "/sid/activityService/vid/getUserActivityList"},
        {"收藏", &CellUserHome::btnFavorite, ""},
    };
    for (const Tile& tile : tiles) {
        SCOPED_TRACE(tile.title);
        home = driver().find<CellUserHome>();
        ASSERT_TRUE(home) << driver().describe().toStdString();
        SocialInfoButton* button = (home->*tile.tile)();
        const int shown = button->labNumber()->text().toInt();
        const QString screen = driver().screenClass();
        driver().tap(button->button());
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() != screen; }))
            << driver().describe().toStdString();
        driver().settle(1500);
        // To the end of the list: every page loaded.
        driver().scrollToEnd();
        driver().settle(1500);
        driver().scrollToEnd();
        if (QByteArray(tile.path).isEmpty()) {
            // The favourites: posts, activities and subjects, as their list tells them.
            const QJsonObject totals =
                lastAnswer(QStringLiteral("/sid/userCenterService/vid/getFavoriteList"));
            ASSERT_FALSE(totals.isEmpty()) << driver().describe().toStdString();
            EXPECT_EQ(shown, totals.value("numFavoritePost").toVariant().toInt() +
                                 totals.value("activityCount").toVariant().toInt() +
                                 totals.value("numFavoriteSubject").toVariant().toInt());
            EXPECT_EQ(answeredEntries(QStringLiteral("/sid/userCenterService/vid/getFavoriteList")),
                      totals.value("numFavoritePost").toVariant().toInt());
        } else {
            EXPECT_EQ(shown, answeredEntries(QString::fromLatin1(tile.path)))
                << "the answers:" << answers(QString::fromLatin1(tile.path));
        }
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == screen; }))
            << driver().describe().toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
