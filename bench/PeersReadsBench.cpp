// The demo peers' answers as the campus grows: the demo installed on a state file as the peers start
// (the seeded campus), then the same peers with 50,000 more kept comments and chat messages by and
// between the two demo students (6,000 of the comments on one post's thread, 小明's own post). Each
// row is timed at both sizes in the same run, the seeded figure the floor: a launch's requests, the
// feed in both scopes the client asks (好友动态, 与我相关: a first page and the next), the chat tab
// (its chat friends and the teaser of the friends' news), a comment on the long thread, its post's
// page in the three orders the client asks, and the longest an answer waits while the state file is
// written whole. The
// handlers are called as the peers' HTTP thread calls them, without the network between. Each run
// prints its lines; pin the process to one core (taskset) so both sizes share it alike.
#include "Benches.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::demo::CampusRecord;

constexpr char kMing[] = "10001";  // 小明
constexpr char kHong[] = "10002";  // 小红
constexpr int kKept = 50000;
constexpr int kThread = 6000;
constexpr char kLongThread[] = "p1";

// One request as a student's application sends it: (method, path, form fields).
struct Ask {
    QByteArray method;
    QString path;
    peers::FieldList fields;
};

// What the application asks the community service for at a stored login's launch: the home tab,
// 我的家's counts, the chat tab's chat friends and teaser, and the daily-login score.
const Ask kLaunch[] = {
    {"GET", "/sid/kivHomeService/vid/index", {}},
    {"GET", "/sid/userCenterService/vid/index", {}},
    {"POST", "/sid/imService/vid/chatFriends", {}},
    {"POST", "/sid/feedService/vid/getNewFriendFeedRemind", {}},
    {"POST", "/sid/feedService/vid/score/", {}},
};

struct Peers {
    HttpTestServer http;
    peers::ThriftTestServer thrift;
    std::unique_ptr<peers::ProsodyServer> chat;
    std::unique_ptr<peers::DemoPeers> demo;
};

// The peers of a run on a state file of their own, seeded as a first start seeds them.
std::unique_ptr<Peers> startPeers(const QString& folder) {
    auto running = std::make_unique<Peers>();
    peers::ProsodyServer::Options options;
    options.folder = folder + "/chat";
    running->chat = std::make_unique<peers::ProsodyServer>(options);
    peers::demo::campusRecord().clear();
    peers::demo::useStateFile(folder + "/state.json");
    running->demo = std::make_unique<peers::DemoPeers>(
        peers::DemoPeers{running->http, running->thrift, *running->chat, folder, true});
    peers::DemoModule::installAll(*running->demo);
    peers::DemoModule::serversStarted();
    peers::demo::flushCampusState();
    return running;
}

// The data of an answer's envelope.
QJsonObject dataOf(const HttpTestServer::Reply& reply) {
    return QJsonDocument::fromJson(reply.body).object().value("json").toObject().value("data").toObject();
}

HttpTestServer::Reply call(const HttpTestServer& http, const Ask& ask, const char* student) {
    HttpTestServer::Request request;
    request.method = ask.method;
    request.path = ask.path;
    request.target = ask.path.toUtf8();
    request.formFields = ask.fields;
    request.cookies = {{"idSession", QByteArray(peers::demo::kSessionPrefix) + student}};
    HttpTestServer::Handler handler = http.handlerFor(ask.method, ask.path);
    if (!handler) handler = http.handlerFor("*", ask.path);
    if (!handler) {
        std::fprintf(stderr, "no handler for %s %s\n", ask.method.constData(), qPrintable(ask.path));
        std::exit(1);
    }
    const HttpTestServer::Reply reply = handler(request);
    if (reply.status != 200 || !reply.body.contains("\"state\":1")) {
        std::fprintf(stderr, "%s %s was refused: %s\n", ask.method.constData(), qPrintable(ask.path),
                     reply.body.left(200).constData());
        std::exit(1);
    }
    return reply;
}

// The median of n timings of work, in ms.
template <class Work>
double medianMs(int n, Work work) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 50,000 more kept: chat messages between the two students and comments by them on the demo's posts,
// kThread of them on the long thread, all after the seeding (the friends' feed tells them).
void grow(int kept) {
    CampusRecord& record = peers::demo::campusRecord();
    const qint64 after = record.seededAt() + 1;
    record.holdChanges(true);
    QList<CampusRecord::ChatMessage> messages;
    for (int i = 0; i < kept / 2; ++i)
        messages.append({i % 2 ? kMing : kHong,
                         i % 2 ? kHong : kMing,
                         QStringLiteral("bench-m%1").arg(i),
                         after + i,
                         "1",
                         QStringLiteral("第%1条消息，明天见").arg(i),
                         {},
                         {}});
    record.addChatMessages(messages);
    const QString others[] = {"p2", "p3", "p4", "p6", "p7", "p8"};
    for (int i = 0; i < kept - kept / 2; ++i) {
        CampusRecord::Comment comment;
        comment.targetId = i < kThread ? QString::fromLatin1(kLongThread) : others[i % 6];
        comment.author = i % 2 ? kMing : kHong;
        comment.content = QStringLiteral("第%1条评论，说得好").arg(i);
        comment.timestamp = after + i;
        record.addComment(comment);
    }
    record.holdChanges(false);
    peers::demo::saveCampusState();
}

struct Figures {
    double launchMs = 0;
    double feedMs = 0;
    double chatTabMs = 0;
    double commentMs = 0;
    double relatedMs = 0;       // 与我相关's first page
    double relatedMoreMs = 0;   // its next page
    double postPageMs[3] = {};  // the long thread's post page, its first 20 comments, by modeView
    int postPageShown[3] = {};  // the comments each showed
    double waitMs = 0;          // the longest answer while the state file is written
    double writeMs = 0;
};

Figures measure(const HttpTestServer& http, int repeats) {
    Figures f;
    f.launchMs = medianMs(repeats, [&] {
        for (const Ask& ask : kLaunch) call(http, ask, kMing);
    });
    const Ask feed{"POST", "/sid/feedService/vid/sevenFeedList", {{"scope", "1"}, {"timestamp", "0"}}};
    f.feedMs = medianMs(repeats, [&] { call(http, feed, kMing); });
    // 与我相关: 小明's (every comment on his long thread is one of its rows), then the page after the
    // first one's last row, as the list asks for more.
    const Ask related{"POST", "/sid/feedService/vid/sevenFeedList", {{"scope", "2"}, {"timestamp", "0"}}};
    f.relatedMs = medianMs(repeats, [&] { call(http, related, kMing); });
    const QJsonArray first = dataOf(call(http, related, kMing)).value("list").toArray();
    if (first.isEmpty()) {
        std::fprintf(stderr, "与我相关 is empty\n");
        std::exit(1);
    }
    const QString next = QString::number(first.last().toObject().value("timestamp").toInteger());
    const Ask relatedMore{"POST",
                          "/sid/feedService/vid/sevenFeedList",
                          {{"scope", "2"}, {"action", "more"}, {"timestamp", next}}};
    f.relatedMoreMs = medianMs(repeats, [&] { call(http, relatedMore, kMing); });
    f.chatTabMs = medianMs(repeats, [&] {
        call(http, {"POST", "/sid/imService/vid/chatFriends", {}}, kMing);
        call(http, {"POST", "/sid/feedService/vid/getNewFriendFeedRemind", {}}, kMing);
    });
    // A comment is quick: ten in a row a timing, the figure one's share.
    constexpr int kComments = 10;
    int n = 0;
    f.commentMs =
        medianMs(repeats,
                 [&] {
                     for (int i = 0; i < kComments; ++i)
                         call(
                             http,
                             {"POST",
                              "/sid/postService/vid/commentPost",
                              {{"idPost", kLongThread}, {"comments", QStringLiteral("再说一句%1").arg(++n)}}},
                             kHong);
                 }) /
        kComments;
    // Newest first, oldest first, the poster's own only.
    for (int mode = 0; mode < 3; ++mode) {
        const Ask postPage{"POST",
                           "/sid/postService/vid/postInfo",
                           {{"idPost", kLongThread}, {"modeView", QString::number(mode)}}};
        f.postPageMs[mode] = medianMs(repeats, [&] { call(http, postPage, kMing); });
        f.postPageShown[mode] =
            int(dataOf(call(http, postPage, kMing)).value("commentsList").toArray().size());
    }
    peers::demo::flushCampusState();
    // A whole write on another thread, as the saver writes; meanwhile 小明's counts are asked for
    // again and again, each answer timed.
    const Ask counts{"GET", "/sid/userCenterService/vid/index", {}};
    for (int round = 0; round < repeats; ++round) {
        std::atomic<bool> writing{true};
        QElapsedTimer writeTimer;
        writeTimer.start();
        std::thread writer([&] {
            peers::demo::saveCampusState();
            writing = false;
        });
        double longest = 0;
        while (writing) {
            QElapsedTimer timer;
            timer.start();
            call(http, counts, kMing);
            longest = std::max(longest, double(timer.nsecsElapsed()) / 1e6);
        }
        writer.join();
        f.waitMs = std::max(f.waitMs, longest);
        f.writeMs = std::max(f.writeMs, double(writeTimer.nsecsElapsed()) / 1e6);
    }
    return f;
}

void printRow(int run, const char* what, double seeded, double grown) {
    std::printf("run %d, %-44s seeded %9.3f ms, +50,000 kept %9.3f ms: %6.2f× the seeded\n", run, what,
                seeded, grown, grown / seeded);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

namespace bench {

int peersReadsMain(int argc, char** argv) {
    using namespace CAMPUS_TEST_FILE;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    // The demo draws its pictures, which needs a GUI application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const char* rows[] = {"a launch's requests (5):",
                          "好友动态, the first page:",
                          "the chat tab (chat friends, the teaser):",
                          "a comment on a 6,000-comment thread:",
                          "the longest answer during a state write:",
                          "its post's page, newest first (20 comments):",
                          "its post's page, oldest first:",
                          "its post's page, the poster's only:",
                          "与我相关, the first page:",
                          "与我相关, the next page:"};
    constexpr int kRows = 10;
    std::vector<double> ratios[kRows];
    for (int r = 1; r <= runs; ++r) {
        QTemporaryDir folder;
        if (!folder.isValid()) return 1;
        const std::unique_ptr<Peers> running = startPeers(folder.path());
        const Figures seeded = measure(running->http, repeats);
        grow(kKept);
        const Figures grown = measure(running->http, repeats);
        const double pairs[kRows][2] = {{seeded.launchMs, grown.launchMs},
                                        {seeded.feedMs, grown.feedMs},
                                        {seeded.chatTabMs, grown.chatTabMs},
                                        {seeded.commentMs, grown.commentMs},
                                        {seeded.waitMs, grown.waitMs},
                                        {seeded.postPageMs[0], grown.postPageMs[0]},
                                        {seeded.postPageMs[1], grown.postPageMs[1]},
                                        {seeded.postPageMs[2], grown.postPageMs[2]},
                                        {seeded.relatedMs, grown.relatedMs},
                                        {seeded.relatedMoreMs, grown.relatedMoreMs}};
        for (int i = 0; i < kRows; ++i) {
            printRow(r, rows[i], pairs[i][0], pairs[i][1]);
            ratios[i].push_back(pairs[i][1] / pairs[i][0]);
        }
        std::printf("run %d, a whole state write (the longest): seeded %.2f ms, +50,000 kept %.2f ms\n", r,
                    seeded.writeMs, grown.writeMs);
        std::printf(
            "run %d, comments the post's pages showed (newest, oldest, the poster's): seeded %d, %d, %d; "
            "+50,000 kept %d, %d, %d\n",
            r, seeded.postPageShown[0], seeded.postPageShown[1], seeded.postPageShown[2],
            grown.postPageShown[0], grown.postPageShown[1], grown.postPageShown[2]);
        std::fflush(stdout);
        peers::demo::flushCampusState();
        peers::demo::useStateFile({});
        peers::demo::campusRecord().clear();
    }
    for (int i = 0; i < kRows; ++i) {
        std::sort(ratios[i].begin(), ratios[i].end());
        std::printf("median, %-44s %6.2f× the seeded\n", rows[i], ratios[i][ratios[i].size() / 2]);
    }
    return 0;
}

}  // namespace bench
