// The timetable, the library loans and the running count against the local campus peers: what
// goes on the wire, the rows, bad replies, the progress indicator on the test clock, the stored
// card and the share picture.
#include "CampusFixture.h"
#include "campus/AcademicHud.h"
#include "campus/CampusLoan.h"
#include "campus/CampusService.h"
#include "campus/CountView.h"
#include "campus/GXHeraldController.h"
#include "campus/HeraldAccountManager.h"
#include "campus/HeraldInfoView.h"
#include "campus/HeraldLoginView.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"
#include "kit/GXProgressIndicator.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Keychain.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_testing;

namespace {

// The words for a reply that arrived but could not be read. They are checked both as a toast and
// as the message of a ServiceFailure.
constexpr char kParseError[] = "解析错误";

// A 40 by 40 picture of one colour, so a single pixel read back later tells which picture was
// used.
QByteArray png(QColor colour) { return testing_support::pngOfColour(40, 40, colour); }

// 2026-12-13 is a Sunday; the test clock starts the day of the given offset.
qint64 dayAt(int daysAfterSunday) {
    // Ten in the morning, local time. Offset 0 is Sunday and 6 is Saturday, so dayAt(3) is
    // Wednesday, 16 December 2026.
    return QDateTime(QDate(2026, 12, 13).addDays(daysAfterSunday), QTime(10, 0)).toMSecsSinceEpoch();
}

TEST(CampusServiceTest, RepliesReadAsModelsOrFail) {
    // Four kinds of value in one body: a text, a null, an empty text and a number. The other
    // periods have no key at all, yet the list must still come out at its full length.
    const auto day = TimetableDay::fromBody(R"({"One":"高数","NoonAdd":null,"Two":"","Three":3})");
    ASSERT_TRUE(day);
    ASSERT_EQ(day->courses.size(), TimetableDay::kPeriods);
    EXPECT_EQ(day->courses.at(0), "高数");
    // A number is taken as its text, so 3 becomes "3" instead of being dropped.
    EXPECT_EQ(day->courses.at(2), "3");
    EXPECT_EQ(day->courses.at(5), "");  // "NoonAdd" null
    // This is valid JSON, but an array is no day. The next body is not JSON at all. Both must give
    // no value, not a day of empty periods.
    EXPECT_FALSE(TimetableDay::fromBody("[1,2]"));
    EXPECT_FALSE(TimetableDay::fromBody("<html>500</html>"));
    const auto loans =
        CampusLoan::loansFromBody(R"([{"Name":"A","BDate":"d1"},{"Name":"B","BDate":"d2","RDate":"d3"}])");
    ASSERT_TRUE(loans);
    // No column titles among the loans: a loan is a book, not a line of a table.
    EXPECT_EQ(*loans, (QList<CampusLoan>{{"A", "d1", ""}, {"B", "d2", "d3"}}));
    // An empty list is still an answer: the optional holds a list with nothing in it. Only an
    // unreadable body leaves the optional empty, as the next line checks.
    EXPECT_EQ(CampusLoan::loansFromBody("[]"), QList<CampusLoan>{});
    EXPECT_FALSE(CampusLoan::loansFromBody(R"({"Name":"A"})"));
    // A third of 320 is 106 in whole points. The middle and right columns take 106 each and the
    // left one takes 320 - 212 = 108, so the three fill the width without a gap.
    EXPECT_EQ(UCABookController::widthsFor(320).l, 108);  // what the two thirds leave
    EXPECT_EQ(UCABookController::widthsFor(320).m, 106);
    EXPECT_EQ(UCABookController::widthsFor(320).r, 106);
}

TEST(CampusServiceTest, RunningAnswersReadAsCountsErrorsOrFailures) {
    using Kind = CampusService::RunningAnswer::Kind;
    // A negative count reads as 0. An unknown word or an empty body with status 200 is still an
    // answer, of kind OtherError, while an HTML page is none. With status 502 the body does not
    // matter: even "12" is no answer.
    const struct {
        int status;
        const char* body;
        bool answers;
        Kind kind;
        int count;
    } cases[] = {
        {200, "12", true, Kind::Count, 12},
        {200, "45", true, Kind::Count, 45},
        {200, "-3", true, Kind::Count, 0},
        {200, "Account Error", true, Kind::AccountError, 0},
        {200, "Server Error", true, Kind::ServerError, 0},
        {200, "Mirror", true, Kind::OtherError, 0},
        {200, "", true, Kind::OtherError, 0},
        {200, "<html>proxy</html>", false, Kind::OtherError, 0},
        {502, "12", false, Kind::OtherError, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto answer = CampusService::runningAnswer(c.status, c.body);
        ASSERT_EQ(answer.has_value(), c.answers);
        // Without an answer there is nothing more to compare; kind and count in those rows are
        // only fillers.
        if (!answer) continue;
        EXPECT_EQ(answer->kind, c.kind);
        EXPECT_EQ(answer->count, c.count);
    }
}

// Drives the timetable and the loans screens. The helpers are templates because they need hud()
// from the concrete screen class.
class AcademicTest : public CampusFixture {
protected:
    // Returns a screen whose first load has already ended, well or badly, so a test that wants
    // that load to fail must set the fault before calling this.
    template <class Screen>
    Screen* open() {
        auto* screen = new Screen();
        nav->pushViewController(screen, false);
        screen->view();
        waitForAcademic(screen);
        return screen;
    }
    // Waits until the academic request's indicator is down (or shows its failure).
    template <class Screen>
    void waitForAcademic(Screen* screen) {
        // A failed load keeps its indicator up, with a custom view, until the test clock moves.
        // Waiting only for the indicator to go down would therefore never end after a failure. The
        // null check covers the time before an indicator exists.
        EXPECT_TRUE(spinUntil([&] {
            GXProgressIndicator* hud = screen->hud().indicator();
            return hud && (!hud->isShowing() || hud->customView());
        }));
        flush();
    }
    // Reads the newest body sent to the path as form fields, for tests that care about one field
    // and not about the exact bytes.
    QUrlQuery lastBody(const char* path) { return QUrlQuery(QString::fromUtf8(lastRequest(path).body)); }
};

TEST_F(AcademicTest, TheTimetableAsksForTodayAndMovesWithinTheWeek) {
    // The row for Tuesday runs: open on Tuesday, next to Wednesday, back to Tuesday, back to
    // Monday. On Saturday "next" stays on Saturday, so two steps back end on Thursday. Both ends
    // of the week hold.
    const struct {
        int today;
        const char* week;
        const char* next;  // after "next"
        const char* prev;  // after "previous" twice from the day "next" reached
    } cases[] = {
        {0, "SUNDAY", "MONDAY", "SUNDAY"},  // Monday, Sunday, Sunday (no wrap)
        {2, "TUSEDAY", "WEDNESDAY", "MONDAY"},
        {5, "FIRDAY", "SATURDAY", "THURSDAY"},
        {6, "SATURDAY", "SATURDAY", "THURSDAY"},
    };
    // The space, the "&" and the "=" make the encoding visible: sent raw, "&x=1" would read as a
    // field of its own.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("2023 01&x=1"), "zulusername");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.week);
        // The clock is set before the screen opens, because the day first asked for comes from it.
        pf::Clock::shared().setWallTime(dayAt(c.today));
        auto* screen = open<UCATimeTableController>();
        const HttpTestServer::Request request = lastRequest(CampusPeer::kTimetable);
        // The body, byte for byte: "type=getjson", the account (encoded), the day.
        EXPECT_EQ(request.body, QByteArray("type=getjson&Account=2023%2001%26x%3D1&Week=") + c.week);
        EXPECT_TRUE(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        EXPECT_EQ(screen->mList().size(), 17);
        screen->NextOnClick();
        // Each click is waited out before the next, so the body read afterwards belongs to the
        // click just made.
        waitForAcademic(screen);
        EXPECT_EQ(lastBody(CampusPeer::kTimetable).queryItemValue("Week"), c.next);
        screen->PrevOnClick();
        waitForAcademic(screen);
        screen->PrevOnClick();
        waitForAcademic(screen);
        EXPECT_EQ(lastBody(CampusPeer::kTimetable).queryItemValue("Week"), c.prev);
        // Drops the screen, so the next row opens a new one that starts from its own day.
        nav->setViewControllers({root}, false);
        flush();
    }
}

TEST_F(AcademicTest, TheServiceHandsTheDayAndTheLoansAsModels) {
    QObject owner;
    // The optionals also serve as arrival flags: they stay empty until their callback has run, and
    // the two calls may answer in either order.
    std::optional<TimetableDay> day;
    std::optional<QList<CampusLoan>> loans;
    ServiceFailure dayFailure, loansFailure;
    // Day 3 is Wednesday, counted from Sunday as 0, the same way as in dayAt.
    CampusService::timetable(&owner, QStringLiteral("S1"), 3, [&](TimetableDay d, const ServiceFailure& f) {
        day = std::move(d);
        dayFailure = f;
    });
    CampusService::loans(&owner, QStringLiteral("S1"), [&](QList<CampusLoan> l, const ServiceFailure& f) {
        loans = std::move(l);
        loansFailure = f;
    });
    ASSERT_TRUE(spinUntil([&] { return day && loans; }));
    // A ServiceFailure tests as false when the call went well; the callback receives one either
    // way.
    EXPECT_FALSE(dayFailure);
    EXPECT_FALSE(loansFailure);
    // Wednesday: two English periods, two free ones, software engineering, no "NoonAdd" at all.
    ASSERT_EQ(day->courses.size(), TimetableDay::kPeriods);
    // The periods keep their places: index 4 holds software engineering, and index 5, where
    // "NoonAdd" belongs, is empty because the day does not have it.
    EXPECT_EQ(day->courses.mid(0, 7), (QStringList{"大学英语\n外语楼112", "大学英语\n外语楼112", "", "",
                                                   "软件工程\n教1-201", "", ""}));
    ASSERT_EQ(loans->size(), 6);
    EXPECT_EQ(loans->first(), (CampusLoan{"深入理解计算机系统", "2026-11-02", "2026-12-02"}));
    // This book has no "RDate", which reads as an empty due date and not as a bad loan.
    EXPECT_EQ(loans->at(4), (CampusLoan{"百年孤独", "2026-12-01", ""}));
    EXPECT_EQ(loans->last().dueOn, "2027-01-05");
    // A reply that is not the page's JSON is a Reply failure with the screens' words.
    campus->setAcademicFault(Reply::raw("Service Unavailable", "text/plain"),
                             Reply::raw("Service Unavailable", "text/plain"));
    // Without the reset the wait below would end at once on the six loans of the first call. A
    // failed call also runs its callback, with an empty list, so has_value() turns true here as
    // well.
    loans.reset();
    CampusService::loans(&owner, QString(), [&](QList<CampusLoan> l, const ServiceFailure& f) {
        loans = std::move(l);
        loansFailure = f;
    });
    ASSERT_TRUE(spinUntil([&] { return loans.has_value(); }));
    // The peer was reached and replied, so the failure belongs to the Reply layer and not to the
    // connection.
    EXPECT_EQ(loansFailure.layer(), ServiceFailure::Layer::Reply);
    EXPECT_EQ(loansFailure.message(), kParseError);
    EXPECT_TRUE(loans->isEmpty());
}

TEST_F(AcademicTest, WithoutAnAccountTheDayIsStillSent) {
    pf::Clock::shared().setWallTime(dayAt(3));
    open<UCATimeTableController>();
    // With no account stored the field is left out altogether, not sent as an empty "Account=".
    // The loans request below then shrinks to its type alone.
    EXPECT_EQ(lastRequest(CampusPeer::kTimetable).body, "type=getjson&Week=WEDNESDAY");
    open<UCABookController>();
    EXPECT_EQ(lastRequest(CampusPeer::kBook).body, "type=getjson");
}

TEST_F(AcademicTest, ADayWithoutAPeriodShowsItEmpty) {
    pf::Clock::shared().setWallTime(dayAt(3));  // Wednesday has no "NoonAdd"
    auto* screen = open<UCATimeTableController>();
    // The missing period must not shorten the list, or the later courses would move up into the
    // wrong rows.
    ASSERT_EQ(screen->mList().size(), 17);
    EXPECT_EQ(screen->mList().at(1), "大学英语\n外语楼112");
    EXPECT_EQ(screen->mList().at(6), "");
    EXPECT_EQ(screen->lb_Week()->text(), "星期三");
    // The table has two sections for each row: 17 rows make 34. The loans table counts alike, with
    // 2 sections for its title line alone.
    EXPECT_EQ(screen->mListView()->numberOfSections(), 34);
}

TEST_F(AcademicTest, BadAcademicRepliesKeepTheRowsAndSaySo) {
    // The last field splits the cases. Anything that came back but cannot be read, the 500 page
    // included, gives a toast; only a dropped connection gives the indicator's failure text.
    const struct {
        const char* name;
        Reply timetable;
        Reply book;
        bool networkFailure;
    } cases[] = {
        {"not JSON", Reply::raw("Service Unavailable", "text/plain"),
         Reply::raw("Service Unavailable", "text/plain"), false},
        // An array for a day, an object for the loans.
        {"wrong shape", Reply::json(QJsonArray{1, 2}), Reply::json(QJsonObject{{"Name", "x"}}), false},
        {"500 page", Reply::raw("<html><body>500 Internal Server Error</body></html>", "text/html", 500),
         Reply::raw("<html><body>500 Internal Server Error</body></html>", "text/html", 500), false},
        {"dropped", Reply::dropped(), Reply::dropped(), true},
    };
    pf::Clock::shared().setWallTime(dayAt(1));
    auto* timetable = open<UCATimeTableController>();
    auto* book = open<UCABookController>();
    // Both lists come from good replies, before any fault is set; every bad reply below is
    // compared with them.
    const QStringList days = timetable->mList();
    const QList<CampusLoan> loans = book->loans();
    ASSERT_EQ(loans.size(), 6);
    EXPECT_EQ(loans.at(4).dueOn, "");  // the loan without "RDate"
    // Reading the toasts also empties the record. This call throws away whatever opening the
    // screens left, so the rows below see only their own.
    toasts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        campus->setAcademicFault(c.timetable, c.book);
        // Asks for another day, which must not clear or replace the rows when the answer is bad.
        timetable->NextOnClick();
        waitForAcademic(timetable);
        book->GetJsonList(QString());
        waitForAcademic(book);
        EXPECT_EQ(timetable->mList(), days);
        EXPECT_EQ(book->loans(), loans);
        GXProgressIndicator* hud = book->hud().indicator();
        if (c.networkFailure) {
            EXPECT_EQ(hud->labelText(), AcademicHud::kFailureText);
            EXPECT_TRUE(hud->isShowing());
            // The failure stays for exactly one second of the test clock: still up at 999 ms, gone
            // at 1000.
            clock.advance(999);
            EXPECT_TRUE(hud->isShowing());
            clock.advance(1);
            EXPECT_FALSE(hud->isShowing());
            EXPECT_TRUE(toasts().isEmpty());
        } else {
            EXPECT_FALSE(hud->isShowing());
            // Two toasts, one from the timetable and one from the loans; the indicator is already
            // down in this case.
            EXPECT_EQ(toasts(), (QStringList{kParseError, kParseError}));
        }
        campus->setAcademicFault(std::nullopt);
        flush();
    }
}

// What a failed academic load shows: the indicator's failure for a second in place of the toast;
// until a first answer has shown, the reload view as well, drawn whole, whose tap asks again; a
// later failure keeps what shows; a reply that does not read only says so.
TEST_F(AcademicTest, AFailureBeforeTheFirstAnswerOffersReloadALaterOneKeepsWhatShows) {
    // Finds the reload button by its title. A button that has been taken out of its superview does
    // not count, so null means that no reload is on offer.
    const auto reloadView = [](GXController* screen) -> pf::Button* {
        for (auto* button : screen->view()->findChildren<pf::Button*>())
            if (button->title() == "点击屏幕 重新加载" && button->superview()) return button;
        return nullptr;
    };
    struct Case {
        const char* name;
        Reply reply;
        bool offersReload;
        QStringList toasts;
    };
    // The two failures exclude each other in what they show: a dropped connection offers reload
    // without a toast, an unreadable reply gives the toast without a reload.
    const Case cases[] = {
        {"dropped", Reply::dropped(), true, {}},
        {"not JSON", Reply::raw("Service Unavailable", "text/plain"), false, {kParseError}},
    };
    pf::Clock::shared().setWallTime(dayAt(3));
    for (const Case& c : cases) {
        for (const bool loans : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (loans ? " loans" : " timetable"));
            // Set before the screen opens, so that its very first load fails and no earlier answer
            // is there to keep.
            campus->setAcademicFault(c.reply, c.reply);
            UCATimeTableController* timetable = nullptr;
            UCABookController* book = nullptr;
            GXController* screen = nullptr;
            GXProgressIndicator* hud = nullptr;
            if (loans) {
                screen = book = open<UCABookController>();
                hud = book->hud().indicator();
            } else {
                screen = timetable = open<UCATimeTableController>();
                hud = timetable->hud().indicator();
            }
            EXPECT_EQ(toasts(), c.toasts);
            // After a dropped connection the indicator is still up with its failure; after an
            // unreadable reply it has already gone down.
            EXPECT_EQ(hud->isShowing(), c.offersReload);
            if (c.offersReload) {
                EXPECT_EQ(hud->labelText(), AcademicHud::kFailureText);
            }
            clock.advance(1000);  // the indicator's failure fades
            EXPECT_FALSE(hud->isShowing());
            pf::Button* reload = reloadView(screen);
            // Stops the test here if the offer is wrong, since the steps below depend on whether
            // there is a button.
            ASSERT_EQ(reload != nullptr, c.offersReload);
            campus->setAcademicFault(std::nullopt);
            // Only the dropped case goes on from here; after an unreadable reply there is nothing
            // to tap.
            if (reload) {
                EXPECT_FALSE(reload->isHidden());
                EXPECT_EQ(testing_support::pixelsCutFromView(reload), 0);
                // The fault was lifted just above, so the tap must send a new request and this one
                // is answered.
                reload->sendActions(pf::Control::TouchUpInside);
                if (loans)
                    waitForAcademic(book);
                else
                    waitForAcademic(timetable);
                // The first answer takes the reload view away again.
                EXPECT_FALSE(reloadView(screen));
                if (loans) {
                    EXPECT_EQ(book->loans().size(), 6);
                } else {
                    EXPECT_EQ(timetable->mList().value(1), "大学英语\n外语楼112");
                    EXPECT_EQ(timetable->lb_Week()->text(), "星期三");
                }
                // Once an answer has shown, a failure keeps it and offers nothing more.
                campus->setAcademicFault(c.reply, c.reply);
                if (loans) {
                    book->GetJsonList(QString());
                    waitForAcademic(book);
                    EXPECT_EQ(book->loans().size(), 6);
                } else {
                    timetable->NextOnClick();
                    waitForAcademic(timetable);
                    // The click asked for Thursday and failed. The label still says Wednesday, so
                    // the heading moves only together with the rows it belongs to.
                    EXPECT_EQ(timetable->lb_Week()->text(), "星期三");
                }
                EXPECT_EQ(hud->labelText(), AcademicHud::kFailureText);
                // The reload view is looked for only once the failure has faded, the same moment
                // at which it was found on the first failure.
                clock.advance(1000);
                EXPECT_FALSE(reloadView(screen));
                EXPECT_TRUE(toasts().isEmpty());
                campus->setAcademicFault(std::nullopt);
            }
            nav->setViewControllers({root}, false);
            flush();
        }
    }
}

TEST_F(AcademicTest, RequestsWaitAHundredSecondsAndShowTheirLoadingText) {
    auto* screen = open<UCABookController>();
    EXPECT_EQ(screen->hud().indicator()->labelText(), AcademicHud::kLoadingText);
    // An empty list of loans leaves the title row alone.
    server.http().reply("POST", CampusPeer::kBook, Reply::json(QJsonArray{}).delay(100));
    // The reply is held back for 100 ms, which leaves time to see the indicator up before the
    // answer arrives.
    screen->GetJsonList(QStringLiteral("S1"));
    EXPECT_TRUE(screen->hud().indicator()->isShowing());
    waitForAcademic(screen);
    // An empty answer replaces the loans shown before; it is not treated like a failure, which
    // would have kept them.
    EXPECT_TRUE(screen->loans().isEmpty());
    EXPECT_EQ(screen->lineTexts(0), UCABookController::columnTitles());
    EXPECT_EQ(screen->mListView()->numberOfSections(), 2);
    // A silent service: still waiting after 99 s of the clock, given up at 100 s.
    // The upload's last progress report may reach the request after the peer counted it, and
    // restarts the wait; the clock then steps a second at a time until the request gives up.
    server.http().reply("POST", CampusPeer::kBook, Reply::json(QJsonArray{}).delay(30000));
    // This reply is delayed by 30 s outside the test clock. Moving the clock by 99 s therefore
    // does not bring it, and the request can only run into its own time limit.
    screen->GetJsonList(QStringLiteral("S1"));
    // The third request: the one from opening, the one with the empty list, and this one. It must
    // have reached the peer before the clock moves, or the wait would be measured from the wrong
    // moment.
    ASSERT_TRUE(spinUntil([&] { return server.http().requestCount(CampusPeer::kBook) == 3; }));
    clock.advance(99000);
    EXPECT_TRUE(screen->hud().indicator()->isShowing());
    // No custom view means that the indicator is still in its loading state and not already
    // showing the failure.
    EXPECT_FALSE(screen->hud().indicator()->customView());
    EXPECT_TRUE(spinUntil([&] {
        clock.advance(1000);
        return screen->hud().indicator()->customView() != nullptr;
    }));
    EXPECT_EQ(screen->hud().indicator()->labelText(), AcademicHud::kFailureText);
}

// Drives the running screen, which has a login panel and a count panel.
class RunningTest : public CampusFixture {
protected:
    GXHeraldController* open() {
        auto* screen = new GXHeraldController();
        nav->pushViewController(screen, false);
        screen->view();
        settle();
        return screen;
    }
    // Goes through the fields and the button as a user would. This is the manual way in; a test
    // that wants the automatic count stores the card before opening the screen.
    void login(GXHeraldController* screen, const QString& card, const QString& password) {
        screen->loginView()->txdName()->setText(card);
        screen->loginView()->txdPwd()->setText(password);
        screen->loginView()->btnLogin()->sendActions(pf::Control::TouchUpInside);
        settle();
    }
    static QString storedPassword() { return HeraldAccountManager::password(); }
};

TEST_F(RunningTest, PasswordsTravelAsOnePathSegmentAndAreSavedOnlyOnAManualSuccess) {
    const QString card = QStringLiteral("213129999");
    // Each of "/", "?", "#" and "%" has a meaning of its own in an address. Left raw, the slash
    // would split the password into two segments and the "?" would end the path.
    const QString password = QStringLiteral("a/b?c#d e%");
    campus->addCard({card, password, "12"});
    auto* screen = open();
    EXPECT_FALSE(screen->loginView()->isHidden());
    login(screen, card, password);
    HttpTestServer::Request request;
    // Card and password are part of the path, so the request is found by its prefix. Later matches
    // overwrite earlier ones, which leaves the newest.
    for (const auto& r : server.http().requests())
        if (r.target.startsWith(QByteArray("/") + kHeraldKey + "/tyx/")) request = r;
    // The password stays one segment between two slashes: "/" became %2F, "?" %3F, "#" %23, the
    // space %20 and "%" %25.
    EXPECT_EQ(request.target, QByteArray("/") + kHeraldKey + "/tyx/213129999/a%2Fb%3Fc%23d%20e%25/");
    EXPECT_TRUE(screen->loginView()->isHidden());
    EXPECT_FALSE(screen->infoView()->isHidden());
    EXPECT_TRUE(screen->scroll()->isScrollEnabled());
    EXPECT_EQ(HeraldAccountManager::name(), card);
    EXPECT_EQ(storedPassword(), password);
    // The password is a secret default: kept in the keychain, not in the plain file.
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().secureKeys().contains("heraldpassword"));
    EXPECT_EQ(screen->infoView()->labCode()->text(), "编号：213129999");
    // The count climbs to 12 on the clock.
    CountView* count = screen->infoView()->viewCount();
    // The clock has not moved since the answer, so the climb still stands at its first value.
    EXPECT_EQ(count->labCount()->text(), "1");
    clock.advance(500);
    EXPECT_EQ(count->labCount()->text(), "12");
    EXPECT_TRUE(GXHeraldController::ordinarySlogans().contains(screen->infoView()->labSlogan()->text()));
}

// The count is a plain text, never an envelope: with community credentials stored it asks for no
// new session, and its address (the card and its password) appears in no log line.
QStringList* runningLog = nullptr;
// Qt takes a plain function as its message handler, which cannot capture a local list; the pointer
// above leads it to the test's own. While the pointer is null, messages are dropped.
void captureRunningLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (runningLog) runningLog->append(message);
}

TEST_F(RunningTest, ACountAsksForNoSessionAndItsAddressIsNeverLogged) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Stores a full set of community credentials, the password encrypted. Without them no new
    // session could be asked for anyway, and the check for zero logins would prove nothing.
    defaults.setObject(QStringLiteral("student1"), "loingName");
    defaults.setObject(GXCrypto::aesEncrypt(QStringLiteral("campus123"), GXBuildManager::passwordAESKey()),
                       "password");
    const QString card = QStringLiteral("213120077");
    // Only characters that percent-encoding leaves alone, so the password would look the same
    // inside a logged address and the search below would find it.
    const QString password = QStringLiteral("s3cr3t-pw");
    campus->addCard({card, password, "12"});
    // Switches on all levels of the campus categories, so that a line which is normally silent is
    // searched too.
    QLoggingCategory::setFilterRules(QStringLiteral("campus.*=true"));
    QStringList log;
    runningLog = &log;
    // The handler points at a local list. It has to be put back before the test returns, so no
    // ASSERT may stand between here and the restore: its early return would skip it.
    const QtMessageHandler previous = qInstallMessageHandler(captureRunningLog);
    const struct {
        const char* name;
        std::optional<Reply> fault;
        bool counted;
    } cases[] = {{"counted", std::nullopt, true}, {"connection dropped", Reply::dropped(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        campus->setRunningFault(c.fault);
        auto* screen = open();
        login(screen, card, password);
        EXPECT_EQ(screen->infoView()->isHidden(), !c.counted);
        nav->setViewControllers({root}, false);
        flush();
    }
    campus->setRunningFault(std::nullopt);
    qInstallMessageHandler(previous);
    runningLog = nullptr;
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(server.http().requestCount("/sns/login"), 0);
    // Proves that the dropped request was really logged. With an empty log the loop below would
    // pass without checking anything.
    EXPECT_FALSE(log.filter("request failed").isEmpty()) << log.join('\n').toStdString();
    for (const QString& line : log) {
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
        EXPECT_FALSE(line.contains(card)) << line.toStdString();
    }
}

TEST_F(RunningTest, AnswersChooseThePanelAndTheToast) {
    // An empty toast means that none is expected. The last two rows use a card that would count,
    // so the fault alone causes the refusal; the wrong password is tried on a known card.
    const struct {
        const char* name;
        const char* card;
        const char* password;
        std::optional<Reply> fault;
        bool counted;
        int count;
        const char* toast;
    } cases[] = {
        {"12", "213120012", "213120012", std::nullopt, true, 12, ""},
        {"45", "213120045", "213120045", std::nullopt, true, 45, ""},
        {"60", "213120060", "213120060", std::nullopt, true, 60, ""},
        {"-3", "213120003", "213120003", std::nullopt, true, 0, ""},
        {"wrong password", "213120012", "nope", std::nullopt, false, 0, "您的卡号或密码错误"},
        {"Server Error", "213120099", "213120099", std::nullopt, false, 0, "无法连接体育系服务器"},
        {"proxy page", "213120012", "213120012", Reply::raw("<html>login to the proxy</html>", "text/html"),
         false, 0, "无法连接体育系服务器"},
        {"502", "213120012", "213120012", Reply::withStatus(502, "Bad Gateway"), false, 0,
         "无法连接体育系服务器"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A card left over from the row before would fill the panel or count at once on opening,
        // so the name and the password are both removed first.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("heraldname");
        HeraldAccountManager::clear();
        campus->setRunningFault(c.fault);
        auto* screen = open();
        login(screen, c.card, c.password);
        EXPECT_EQ(toasts(), QString::fromUtf8(c.toast).isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_EQ(screen->infoView()->isHidden(), !c.counted);
        // Exactly one of the two panels shows: the count after an answer, the login after a
        // refusal.
        EXPECT_EQ(screen->loginView()->isHidden(), c.counted);
        if (c.counted) {
            EXPECT_EQ(screen->infoView()->viewCount()->count(), c.count);
            // The climb starts at 1 and the clock stands still, so 12, 45 and 60 are still
            // climbing here, while 0 has nothing to climb to.
            EXPECT_EQ(screen->infoView()->viewCount()->isCounting(), c.count > 1);
            const QString slogan = screen->infoView()->labSlogan()->text();
            // Three ranges: exactly 45 has its own slogans, more than 45 has others, and anything
            // below draws from the ordinary list. Several texts are possible in each, so the test
            // asks for membership.
            if (c.count == 45)
                EXPECT_TRUE(slogan == "修成正果，功德圆满，明年再见！" || slogan.startsWith("哇，本学期"));
            else if (c.count > 45)
                EXPECT_TRUE(slogan == "快告诉大家跑操是不是会上瘾！" || slogan == "跑神！！！");
            else
                EXPECT_TRUE(GXHeraldController::ordinarySlogans().contains(slogan));
            EXPECT_EQ(HeraldAccountManager::name(), c.card);
        } else {
            // Nothing saved after a refused or failed count.
            EXPECT_TRUE(HeraldAccountManager::name().isEmpty());
            EXPECT_TRUE(storedPassword().isEmpty());
        }
        nav->setViewControllers({root}, false);
        flush();
    }
}

TEST_F(RunningTest, AStoredCardCountsAtOnceAndLogoutKeepsTheCard) {
    // Stores card and password together, which is what makes the screen count on opening without a
    // login.
    HeraldAccountManager::saveName("213120012", "213120012");
    auto* screen = open();
    EXPECT_FALSE(screen->infoView()->isHidden());
    EXPECT_EQ(screen->loginView()->txdName()->text(), "213120012");
    // A refresh that fails keeps what was saved.
    campus->setRunningFault(Reply::withStatus(502));
    screen->refreshTableHeaderDidTriggerRefresh(screen->viewPullDown());
    EXPECT_TRUE(screen->isDownRefreshing());
    settle();
    EXPECT_FALSE(screen->isDownRefreshing());
    EXPECT_EQ(storedPassword(), "213120012");
    campus->setRunningFault(std::nullopt);
    // Throws away what the failed refresh showed.
    toasts();

    // A count answered just before the logout asks for its share address; the address answers
    // after the logout and changes nothing.
    const QString late = server.baseUrl() + CampusPeer::kSharePictures + "late.png";
    campus->setShareFault(Reply::ok(QJsonObject{{"shareImage", late}}).delay(150));
    // Opening the screen may already have asked for a share address, so the wait below looks for
    // one request more than now and not for a fixed number.
    const int asked = server.http().requestCount(CampusPeer::kShareImage);
    screen->refreshTableHeaderDidTriggerRefresh(screen->viewPullDown());
    settle();
    // The logout must fall between the request and its answer. The peer has the request at this
    // point and holds the answer back for 150 ms.
    ASSERT_TRUE(spinUntil([&] { return server.http().requestCount(CampusPeer::kShareImage) > asked; }));
    screen->infoView()->btnLogout()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(screen->logoutAlert());
    // Button 0 confirms the logout.
    screen->logoutAlert()->tapButtonForTesting(0);
    flush();
    // An empty queue means that the late answer has come in. Checked any earlier, the empty
    // address below would say nothing about how the screen treats it.
    ASSERT_TRUE(spinUntil([] {
        return GXHTTPQueue::shared().runningCount() == 0 && GXHTTPQueue::shared().waitingCount() == 0;
    }));
    flush();
    campus->setShareFault(std::nullopt);
    // Logout forgets the password but keeps the card, which the login panel offers again.
    EXPECT_EQ(HeraldAccountManager::name(), "213120012");
    EXPECT_TRUE(storedPassword().isEmpty());
    EXPECT_FALSE(screen->loginView()->isHidden());
    EXPECT_TRUE(screen->loginView()->txdPwd()->text().isEmpty());
    // The address that arrived after the logout was not taken over.
    EXPECT_TRUE(screen->imgurl().isEmpty());

    // A stored card without a password starts on the login panel.
    nav->setViewControllers({root}, false);
    flush();
    auto* again = open();
    EXPECT_FALSE(again->loginView()->isHidden());
    EXPECT_EQ(again->loginView()->txdName()->text(), "213120012");
}

TEST_F(RunningTest, TheSharePictureComesFromTheCacheADownloadOrTheAppIcon) {
    campus->setSharePicture(png(Qt::red));
    HeraldAccountManager::saveName("213120012", "213120012");
    // The cached file is blue and the peer's picture is red, so the colour tells the source. In
    // the last row the answer carries no address, and nothing is shared.
    const struct {
        const char* name;
        bool cached;
        bool pictureMissing;
        std::optional<Reply> shareFault;
        bool shares;
        const char* toast;
    } cases[] = {
        {"downloaded", false, false, std::nullopt, true, ""},
        {"cached", true, false, std::nullopt, true, ""},
        {"picture missing: app icon", false, true, std::nullopt, true, ""},
        {"no address", false, false, Reply::envelope(1, 1, {}, QJsonObject{}), false, "网络异常, 请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShareSheet::resetForTesting();
        // The picture downloaded by one row would otherwise be found in the cache by the next.
        GXFileManager::clearFileCache();
        campus->setShareFault(c.shareFault);
        const QString url = server.baseUrl() + CampusPeer::kSharePictures + "count-12.png";
        if (c.cached) {
            GXFileManager::createAllPath();
            // The cache finds a file by its address, so this must be exactly the one the peer
            // hands out for a count of 12. The file is closed at the end of the block, before the
            // screen reads it.
            QFile file(GXFileManager::filePathForURL(QUrl(url)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(png(Qt::blue));
        }
        // An empty picture makes the peer answer as if it had none.
        campus->setSharePicture(c.pictureMissing ? QByteArray() : png(Qt::red));
        auto* screen = open();
        clock.advance(600);  // the count has climbed
        settle();
        // The share button from the bar.
        screen->shareButtonClicked();
        settle();
        EXPECT_EQ(toasts(), QString::fromUtf8(c.toast).isEmpty() ? QStringList() : QStringList{c.toast});
        // Stops before first() would be called on an empty list.
        ASSERT_EQ(ShareSheet::presented().size(), c.shares ? 1 : 0);
        if (c.shares) {
            const ShareObj shared = ShareSheet::presented().first();
            EXPECT_EQ(shared.type, 5);
            // The address goes along unchanged even when the picture came from the cache or was
            // replaced by the app icon.
            EXPECT_EQ(shared.imgUrl, url);
            EXPECT_EQ(shared.title, "跑操分享");
            const QImage picture = QImage::fromData(shared.imgData);
            ASSERT_FALSE(picture.isNull());
            // An invalid colour marks the app icon case, where the picture data is compared whole
            // instead of by one pixel.
            const QColor expected = c.cached           ? QColor(Qt::blue)
                                    : c.pictureMissing ? QColor()
                                                       : QColor(Qt::red);
            if (expected.isValid())
                EXPECT_EQ(picture.pixelColor(5, 5), expected);
            else
                EXPECT_EQ(shared.imgData, pf::Image::named("app_icon").pngData());
        }
        campus->setShareFault(std::nullopt);
        nav->setViewControllers({root}, false);
        flush();
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
