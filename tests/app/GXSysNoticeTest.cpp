// System notices against a local HTTP server: each notice shown once, the stored timestamp, the
// replies that show nothing, and the dialog's layout.
#include "kit/NoticesTestSupport.h"

#include "app/GXSysNotice.h"
#include "app/GXSysNoticeView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// The stored timestamp is appended to this path: with "42" stored, the request goes to the prefix
// followed by 42.
const QString kPrefix = "/getAnnounce/latestTimestamp/";

// A null timestamp leaves the key out of the notice altogether, whereas an empty but non-null
// string would still be written.
QJsonObject sysNoticeJson(const QString& title, const QString& timestamp) {
    QJsonObject n{{"title", title}, {"content", "text of " + title}};
    if (!timestamp.isNull()) n.insert("timestamp", timestamp);
    return n;
}

// Adds to the notice fixture one complete check against the local server, and the two results the
// tests compare: the dialogs on screen and the stored timestamp.
class GXSysNoticeTest : public NoticesTest {
protected:
    // Starts a check and waits until its request is gone, which also happens after a refused or
    // dropped reply. Tests assert the result before they read titles or the timestamp, since these
    // are settled only then.
    bool check() {
        GXSysNotice::start();
        // A null request means "finished" in the wait below, so a start that sent nothing must be
        // caught first or it would pass for a completed check.
        if (!GXSysNotice::sharedInstance().request()) return false;
        return testing_support::spinUntil([] { return GXSysNotice::sharedInstance().request() == nullptr; });
    }
    // Keeps the order in which the views are found; the first test relies on it being the stacking
    // order, bottom to top.
    QStringList shownTitles() const {
        QStringList titles;
        for (auto* view : shown<GXSysNoticeView>()) titles << view->labTitle()->text();
        return titles;
    }
    static QString storedTimestamp() {
        return pf::UserDefaults::standardUserDefaults().stringForKey(GXSysNotice::kTimestampKey);
    }
};

// Three checks against one server rule: from 0 all three notices come, from 300 none, and from 250
// only the last.
TEST_F(GXSysNoticeTest, EachNoticeIsShownOnce) {
    // The service answers the notices published after the timestamp in the path.
    server.handlePrefix("POST", kPrefix, [](const peers::HttpTestServer::Request& request) {
        // The part after the prefix is the client's timestamp. With "250" only 300 is greater, so
        // the reply holds one notice and a count of 1.
        const qint64 since = request.path.mid(kPrefix.size()).toLongLong();
        QJsonArray list;
        for (int ts : {100, 200, 300})
            if (ts > since) list.append(sysNoticeJson(QString("n%1").arg(ts), QString::number(ts)));
        return Reply::ok(QJsonObject{{"count", list.size()}, {"list", list}});
    });
    ASSERT_TRUE(check());
    // With nothing stored yet, the client asks from 0.
    EXPECT_EQ(server.lastRequest().path, kPrefix + "0");
    EXPECT_EQ(server.lastRequest().method, "POST");
    // Stacked in order: the last notice lies on top.
    EXPECT_EQ(shownTitles(), (QStringList{"n100", "n200", "n300"}));
    EXPECT_EQ(storedTimestamp(), "300");
    EXPECT_TRUE(GXSysNotice::sharedInstance().pendingNotices().isEmpty());

    // Removes the first check's dialogs, so the titles read next can only come from the second.
    clearWindow();
    ASSERT_TRUE(check());
    // The timestamp saved by the first check is sent back. The empty reply must then leave it at
    // 300.
    EXPECT_EQ(server.lastRequest().path, kPrefix + "300");
    EXPECT_TRUE(shownTitles().isEmpty());
    EXPECT_EQ(storedTimestamp(), "300");

    // "知道了" closes the dialog.
    clearWindow();
    // Turning the timestamp back brings exactly one notice, so the first dialog found below is
    // also the only one.
    pf::UserDefaults::standardUserDefaults().setObject("250", GXSysNotice::kTimestampKey);
    ASSERT_TRUE(check());
    ASSERT_EQ(shownTitles(), QStringList{"n300"});
    shown<GXSysNoticeView>().first()->btnDone()->sendActions(pf::Control::TouchUpInside);
    // The dialog is expected to be gone only after its closing time has passed on the test clock
    // and flush() has run.
    clock.advance(400);
    flush();
    EXPECT_TRUE(shownTitles().isEmpty());
}

TEST_F(GXSysNoticeTest, RepliesThatShowNothingKeepTheTimestamp) {
    struct Case {
        const char* name;
        Reply reply;
        QStringList titles;
        const char* timestamp;
    };
    // A count of 0 or a refusal wins over a list that is present. The last two rows do show
    // notices: the timestamp comes from the last one, not from the highest, so "a" with 500
    // followed by "b" without any leaves 42, while a null entry before "c" does not keep 600 from
    // being stored.
    const Case cases[] = {
        {"count 0 with a list",
         Reply::ok(QJsonObject{{"count", 0}, {"list", QJsonArray{sysNoticeJson("a", "500")}}}),
         {},
         "42"},
        {"no list", Reply::ok(QJsonObject{{"count", 1}}), {}, "42"},
        {"no data", Reply::ok(), {}, "42"},
        {"refused",
         Reply::envelope(0, 0, "no",
                         QJsonObject{{"count", 1}, {"list", QJsonArray{sysNoticeJson("a", "500")}}}),
         {},
         "42"},
        {"network failure", Reply::dropped(), {}, "42"},
        {"last without a timestamp",
         Reply::ok(QJsonObject{
             {"count", 2}, {"list", QJsonArray{sysNoticeJson("a", "500"), sysNoticeJson("b", QString())}}}),
         {"a", "b"},
         "42"},
        {"null entries are skipped",
         Reply::ok(
             QJsonObject{{"count", 2}, {"list", QJsonArray{QJsonValue::Null, sysNoticeJson("c", "600")}}}),
         {"c"},
         "600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow();
        // Set again for each row, because a row may store a new value and the reply below is
        // registered only for the path ending in 42.
        pf::UserDefaults::standardUserDefaults().setObject("42", GXSysNotice::kTimestampKey);
        server.reply("POST", kPrefix + "42", c.reply);
        ASSERT_TRUE(check());
        EXPECT_EQ(shownTitles(), c.titles);
        EXPECT_EQ(storedTimestamp(), c.timestamp);
    }
}

// Lays out a dialog on its own, without server or window, once with a short text and once with one
// too long for the scroll box.
TEST_F(GXSysNoticeTest, DialogLayout) {
    struct Case {
        const char* name;
        QString content;
        double scrollHeight;  // 0: the text's own height
        double buttonY;       // 0: below the scroll box
    };
    const Case cases[] = {
        {"one line", "short", 35, 150},
        {"long text", QString("很长的公告内容").repeated(200), 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXSysNoticeView view;
        SysNotice n;
        n.setTitle("title");
        n.setContent(c.content);
        view.setNotice(n);
        view.setNeedDefault(false);
        // Called directly because the view is in no window, and only after the notice is set,
        // since the text decides the heights.
        view.layoutSubviews();
        EXPECT_TRUE(view.ivDefault()->isHidden());
        EXPECT_EQ(view.labTitle()->frame(), QRectF(10, 0, 230, 39));
        EXPECT_EQ(view.scroll()->frame().height(), c.scrollHeight);
        // The content is as high as the whole text even where the box stops at 300, so a long text
        // can be scrolled to its end.
        EXPECT_EQ(view.scroll()->contentSize().height(), view.labContent()->frame().height());
        // The short row expects the button at 150; the long row places it 16 below the scroll box.
        const double buttonY = c.buttonY ? c.buttonY : view.scroll()->frame().bottom() + 16;
        EXPECT_EQ(view.btnDone()->frame(), QRectF(79, buttonY, 92, 33));
        // The box ends 11 below the button: for the short text that is 150 + 33 + 11 = 194.
        EXPECT_EQ(view.container()->frame().height(), view.btnDone()->frame().bottom() + 11);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
