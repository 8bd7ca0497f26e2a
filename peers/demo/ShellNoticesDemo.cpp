// The shell's small services: the version check, the system notices since a timestamp, reports,
// the poster hit count of web pages and the campus-account binding state.
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace peers {
namespace {

const char kVersionPath[] = "/checkVersion/versionNum/";
const char kNoticePath[] = "/getAnnounce/latestTimestamp/";

// The newest demo build, and the oldest one that may still run without upgrading.
const QString kLatestVersion = QStringLiteral("2.1");
const QString kMinimumVersion = QStringLiteral("1.0");

struct DemoNotice {
    qint64 timestamp;
    const char* title;
    const char* content;
};

const DemoNotice kNotices[] = {
    {1700000000000LL, "欢迎使用校园社区",
     "新学期开始了，欢迎来到校园社区。在这里可以关注身边事、加入兴趣圈子、和同学聊天。"},
    {1700086400000LL, "系统维护通知", "本周六凌晨 2:00 至 4:00 系统维护，期间部分功能暂停使用，敬请谅解。"},
};

// Compares dot-separated version numbers ("1.9" < "1.10").
int compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split('.');
    const QStringList right = b.split('.');
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qlonglong l = i < left.size() ? left.at(i).toLongLong() : 0;
        const qlonglong r = i < right.size() ? right.at(i).toLongLong() : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

HttpTestServer::Reply versionCheck(const HttpTestServer::Request& request) {
    const QString current = request.path.mid(QString::fromLatin1(kVersionPath).size());
    if (current.isEmpty() || compareVersions(current, kLatestVersion) >= 0) {
        return HttpTestServer::Reply::ok(QJsonObject{{"upgradeType", 0}});
    }
    const bool forced = compareVersions(current, kMinimumVersion) < 0;
    return HttpTestServer::Reply::ok(QJsonObject{
        {"upgradeType", forced ? 2 : 1},
        {"versionName", kLatestVersion},
        {"apkSize", "18.6MB"},
        // The address the client reached this server by.
        {"upgradeURI",
         "http://" + QString::fromLatin1(request.header("Host")) + "/download/campus-" + kLatestVersion},
        {"upgradeDesc", QString::fromUtf8("1. 新增外卖订单跟踪\n2. 圈子聊天室支持语音\n3. 修复若干问题")}});
}

HttpTestServer::Reply systemNotices(const HttpTestServer::Request& request) {
    const qint64 since = request.path.mid(QString::fromLatin1(kNoticePath).size()).toLongLong();
    QJsonArray list;
    for (const auto& notice : kNotices) {
        if (notice.timestamp <= since) continue;
        list.append(QJsonObject{{"title", QString::fromUtf8(notice.title)},
                                {"content", QString::fromUtf8(notice.content)},
                                {"timestamp", QString::number(notice.timestamp)}});
    }
    return HttpTestServer::Reply::ok(QJsonObject{{"count", list.size()}, {"list", list}});
}

// "1" for the caller's first report of an object, "2" when they reported it before: each person's
// reports are the campus record's.
HttpTestServer::Reply accuse(const HttpTestServer::Request& request) {
    const QString item = request.formField("item");
    const QString id = request.formField("id");
    if (item.isEmpty() || id.isEmpty() || request.formField("type").isEmpty()) {
        return HttpTestServer::Reply::envelope(0, 1, QString::fromUtf8("参数错误"));
    }
    const QString me = demo::callerCode(request);
    if (me.isEmpty()) return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("请先登录"));
    const bool first = demo::campusRecord().report(me, item + '/' + id);
    return HttpTestServer::Reply::ok(first ? "1" : "2");
}

const DemoModule::Registration kShellNotices("shell notices", [](DemoPeers& peers) {
    if (peers.notices) {
        peers.http.handlePrefix("GET", kVersionPath, versionCheck);
        peers.http.handlePrefix("POST", kNoticePath, systemNotices);
    } else {
        peers.http.handlePrefix("GET", kVersionPath, [](const HttpTestServer::Request&) {
            return HttpTestServer::Reply::ok(QJsonObject{{"upgradeType", 0}});
        });
        peers.http.handlePrefix("POST", kNoticePath, [](const HttpTestServer::Request&) {
            return HttpTestServer::Reply::ok(QJsonObject{{"count", 0}, {"list", QJsonArray()}});
        });
    }
    // "现在升级" opens this page in the browser.
    peers.http.handlePrefix("GET", "/download/", [](const HttpTestServer::Request&) {
        return HttpTestServer::Reply::raw(
            QString::fromUtf8("<html><body><h1>校园客户端 %1</h1><p>演示环境没有安装包。</p></body></html>")
                .arg(kLatestVersion)
                .toUtf8(),
            "text/html; charset=utf-8");
    });
    peers.http.handle("POST", "/sid/accuseService/vid/postAccuse", accuse);
    peers.http.reply("POST", "/sid/bestService/vid/posterToURL", HttpTestServer::Reply::ok());
    // The caller's bound platforms, as the campus record keeps them and their account settings show
    // them (the share switches turn on the bound ones); the campus account binds the student's own
    // code.
    peers.http.handle("*", "/sid/postService/vid/boundList", [](const HttpTestServer::Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("请先登录"));
        const QStringList bound = demo::campusRecord().boundOf(me);
        QJsonObject data{{"dova", 1}, {"dovaInfo", QJsonObject{{"idsNo", me}}}};
        const char* const platforms[][3] = {
            {"sina", "lastSina", "01"}, {"tencent", "lastTencent", "07"}, {"renren", "lastRenren", "03"}};
        for (const auto& [key, last, source] : platforms) {
            const int on = bound.contains(demo::boundPlatformName(QString::fromLatin1(source))) ? 1 : 0;
            data.insert(QLatin1String(key), on);
            data.insert(QLatin1String(last), on);
        }
        return HttpTestServer::Reply::ok(data);
    });
});

}  // namespace
}  // namespace peers
