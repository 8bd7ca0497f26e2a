#pragma once

// Reading the demo peers as their students do, for the tests of the one campus: a request with a
// demo student's session, its answer's envelope, the rows and numbers in it, and what a read must
// show after an action (the tables of CampusRecordTest.cpp and CampusRestartTest.cpp); and the tour
// peers of the process as the students read them, for the tests that hold one list against another.
#include "TakeawayPlatform.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/HttpTestServer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"
#include "peers/UserHomePeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace campus_record_reads {

using takeaway_platform::Platform;
using takeaway_platform::PlatformAsk;
using takeaway_platform::platformEnvelope;
using takeaway_platform::platformSession;
using takeaway_platform::Takeaway;
using testing_support::tourPeers;

constexpr char kMing[] = "10001";  // 小明
constexpr char kHong[] = "10002";  // 小红

// The community envelope of an answer from server to a request with a demo student's session.
inline QJsonObject envelopeOf(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                              const QByteArray& method, const QString& path, const QByteArray& student,
                              const QUrlQuery& fields) {
    QNetworkRequest request(server.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = method == "GET"
                               ? manager.get(request)
                               : manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return QJsonDocument::fromJson(body).object().value("json").toObject();
}

// Every object at any depth of value.
inline void eachObject(const QJsonValue& value, const std::function<void(const QJsonObject&)>& visit) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) eachObject(entry, visit);
    } else if (value.isObject()) {
        visit(value.toObject());
        for (const QJsonValue& entry : value.toObject()) eachObject(entry, visit);
    }
}

inline QString text(const QJsonValue& value) { return value.toVariant().toString(); }

// The first object at any depth whose key holds the value; empty for none.
inline QJsonObject rowWith(const QJsonValue& data, const QString& key, const QString& value) {
    QJsonObject found;
    eachObject(data, [&](const QJsonObject& o) {
        if (found.isEmpty() && o.contains(key) && text(o.value(key)) == value) found = o;
    });
    return found;
}

inline int number(const QJsonValue& data, const QString& key) {
    return data.toObject().value(key).toVariant().toInt();
}

// ---- the tour peers as a demo student reads them ----

// The community envelope of the tour peers' answer to a request with a demo student's session: its
// fields a form for POST, the query for GET.
inline QJsonObject envelope(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                            const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    const QString asked =
        method == "GET" && !fields.isEmpty() ? path + "?" + fields.toString(QUrl::FullyEncoded) : path;
    return QJsonDocument::fromJson(testing_support::askTourPeers(manager, method, asked, student, fields))
        .object()
        .value("json")
        .toObject();
}

// The data of that answer, an object (empty when it is none).
inline QJsonObject data(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                        const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    return envelope(manager, path, student, fields, method).value("data").toObject();
}

// The data of a person's page as reader reads it.
inline QJsonObject personPage(QNetworkAccessManager& manager, const QByteArray& reader, const QString& code) {
    return data(manager, QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo), reader,
                {{"codeUser", code}});
}

// People's pages as a student reads them, each once; empty for a person without a page (the page
// refused).
class PersonPages {
public:
    PersonPages(QNetworkAccessManager& manager, QByteArray reader)
        : _manager(manager), _reader(std::move(reader)) {}
    const QJsonObject& of(const QString& code) {
        if (!_pages.contains(code)) {
            const QJsonObject answer =
                envelope(_manager, QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo), _reader,
                         {{"codeUser", code}});
            _pages.insert(
                code, answer.value("state").toInt() == 1 ? answer.value("data").toObject() : QJsonObject());
        }
        return _pages[code];
    }

private:
    QNetworkAccessManager& _manager;
    QByteArray _reader;
    QMap<QString, QJsonObject> _pages;
};

// The feed of a person's page as reader reads it, every page of it (the first entries with the page,
// then older ones by the last entry's time stamp), at most 20 pages.
inline QList<QJsonObject> everyFeedEntry(QNetworkAccessManager& manager, const QByteArray& reader,
                                         const QString& code) {
    QList<QJsonObject> entries;
    QJsonArray page = personPage(manager, reader, code).value("feedList").toArray();
    for (int pages = 0; pages < 20 && !page.isEmpty(); ++pages) {
        for (const QJsonValue& entry : page) entries << entry.toObject();
        page = data(manager, QString::fromLatin1(peers::PeopleDetailPeer::kUserFeeds), reader,
                    {{"codeUser", code}, {"timestamp", text(entries.last().value("timestamp"))}})
                   .value("feedList")
                   .toArray();
    }
    return entries;
}

// The first object (at any depth) of value that names a person other than the demo students under
// key; empty for none.
inline QString firstOtherPerson(const QJsonValue& value, const char* key) {
    QString found;
    eachObject(value, [&](const QJsonObject& row) {
        const QString code = text(row.value(QLatin1String(key)));
        if (found.isEmpty() && !code.isEmpty() && code != QLatin1String(kMing) &&
            code != QLatin1String(kHong))
            found = code;
    });
    return found;
}

// ---- what a read must show after an action ----

// What a read must show after the action, given its data before and after; empty when it does.
using Shows = std::function<std::string(const QJsonValue& before, const QJsonValue& after)>;

inline Shows listed(const QString& key, const QString& value) {
    return [key, value](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (!rowWith(before, key, value).isEmpty()) return "listed before the action already";
        if (rowWith(after, key, value).isEmpty()) return "not listed after the action";
        return {};
    };
}
inline Shows unlisted(const QString& key, const QString& value) {
    return [key, value](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (rowWith(before, key, value).isEmpty()) return "not listed before the action";
        if (!rowWith(after, key, value).isEmpty()) return "still listed after the action";
        return {};
    };
}
inline Shows stays(const QString& key, const QString& value) {
    return [key, value](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (rowWith(before, key, value).isEmpty()) return "not listed before the action";
        if (rowWith(after, key, value).isEmpty()) return "gone after someone else's action";
        return {};
    };
}
inline Shows absent(const QString& key, const QString& value) {
    return [key, value](const QJsonValue&, const QJsonValue& after) -> std::string {
        return rowWith(after, key, value).isEmpty() ? std::string() : "listed, but not theirs to see";
    };
}
// A number of the data (a key of the top, or of the row whose rowKey holds rowValue) moved by delta.
inline Shows moved(const QString& key, int delta, const QString& rowKey = {}, const QString& rowValue = {}) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const QJsonValue was = rowKey.isEmpty() ? before : QJsonValue(rowWith(before, rowKey, rowValue));
        const QJsonValue is = rowKey.isEmpty() ? after : QJsonValue(rowWith(after, rowKey, rowValue));
        if (number(is, key) == number(was, key) + delta) return {};
        return key.toStdString() + " was " + std::to_string(number(was, key)) + ", is " +
               std::to_string(number(is, key)) + ", not moved by " + std::to_string(delta);
    };
}
inline Shows holds(const QString& key, const QString& value, const QString& rowKey = {},
                   const QString& rowValue = {}) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject o = rowKey.isEmpty() ? after.toObject() : rowWith(after, rowKey, rowValue);
        const QString is = text(o.value(key));
        return is == value ? std::string() : key.toStdString() + " is \"" + is.toStdString() + "\"";
    };
}
// The votes of an option on the row of a post (list rows "voteList", the page's "voteInfo").
inline Shows votedOnce(const QString& postId, const QString& option) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const auto votes = [&](const QJsonValue& data) {
            const QJsonObject post = rowWith(data, "idPost", postId);
            return number(rowWith(post, "idVoteItem", option), "voteNum");
        };
        if (rowWith(after, "idPost", postId).isEmpty()) return "the post is not listed";
        if (votes(after) == votes(before) + 1) return {};
        return "the option has " + std::to_string(votes(after)) + " votes, had " +
               std::to_string(votes(before));
    };
}

// A post's participants: whether a person is among the entries of the data's list (a page's strip
// "joinList", a participant page's "list"), not before the action and after it.
inline Shows joinedBy(const char* list, const QString& code) {
    return [list = QString::fromLatin1(list), code](const QJsonValue& before, const QJsonValue& after) {
        const auto among = [&](const QJsonValue& data) {
            const QJsonArray entries = data.toObject().value(list).toArray();
            return std::any_of(entries.begin(), entries.end(), [&](const QJsonValue& e) {
                return text(e.toObject().value("codeUser")) == code;
            });
        };
        if (among(before)) return std::string("among the participants before the action already");
        if (!among(after)) return std::string("not among the participants after the action");
        return std::string();
    };
}

// Where the demo keeps the pictures people put up.
constexpr char kChosenPictures[] = "/fs/campus/";

// People's own facts. A head a person chose is a picture the record keeps under its prefix, named
// after them: the row's head key (of the row whose rowKey holds rowValue) names it after the
// action and not before.
inline Shows newHead(const QString& key, const QString& code, const QString& rowKey = {},
                     const QString& rowValue = {}) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const auto head = [&](const QJsonValue& data) {
            const QJsonObject o = rowKey.isEmpty() ? data.toObject() : rowWith(data, rowKey, rowValue);
            return text(o.value(key));
        };
        const QString chosen = QString::fromLatin1(kChosenPictures) + code + "-";
        if (head(before).contains(chosen)) return "the chosen head was there before the action";
        if (!head(after).contains(chosen))
            return key.toStdString() + " is \"" + head(after).toStdString() + "\"";
        return {};
    };
}
// A text of the data (or of the row whose rowKey holds rowValue) ends with suffix.
inline Shows endsWith(const QString& key, const QString& suffix, const QString& rowKey = {},
                      const QString& rowValue = {}) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject o = rowKey.isEmpty() ? after.toObject() : rowWith(after, rowKey, rowValue);
        const QString is = text(o.value(key));
        return is.endsWith(suffix) ? std::string() : key.toStdString() + " is \"" + is.toStdString() + "\"";
    };
}
// The length of a list of the data moved by delta.
inline Shows counted(const QString& key, int delta) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const auto length = [&](const QJsonValue& data) {
            return int(data.toObject().value(key).toArray().size());
        };
        if (length(after) == length(before) + delta) return {};
        return key.toStdString() + " had " + std::to_string(length(before)) + " entries, has " +
               std::to_string(length(after));
    };
}

// A picture a demo student uploads to their home; its file id (empty when refused).
inline QString uploadPicture(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                             const QByteArray& student, const QString& path) {
    const QByteArray png = testing_support::pngOfColour(16, 16, Qt::darkCyan);
    auto* parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QVariant("form-data; name=\"photo\"; filename=\"head.png\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QVariant("image/png"));
    part.setBody(png);
    parts->append(part);
    QNetworkRequest request(server.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    QNetworkReply* reply = manager.post(request, parts);
    parts->setParent(reply);
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
    reply->deleteLater();
    return text(json.value("data").toArray().first().toObject().value("fileId"));
}
// Whether a part of the data (a circle's "list" of posts, its pinned "stickPosts") has the post, as
// it should.
inline Shows among(const QString& part, const QString& postId, bool should) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const bool is = !rowWith(after.toObject().value(part), "idPost", postId).isEmpty();
        if (is == should) return {};
        return (should ? "not among " : "still among ") + part.toStdString();
    };
}

struct Ask {
    QByteArray student;
    QByteArray method;
    QString path;
    QUrlQuery fields;
    PlatformAsk platform;  // set: a Thrift call of the platform in place of the HTTP request
};

struct Read {
    const char* what;
    Ask ask;
    Shows shows;
};

struct Row {
    const char* endpoint;  // the doc's row
    Ask action;
    QList<Read> reads;
    bool refused = false;           // the action is refused (nothing changes)
    const char* answers = nullptr;  // set: the data the action is answered with
};

// Further placeholders of the fields, each resolved when a request is made ("{circle}": a circle
// made by an action of the table).
inline std::map<QString, std::function<QString()>>& placeholders() {
    static std::map<QString, std::function<QString()>> all;
    return all;
}

// Fields with "{post}" replaced by a post id, and the further placeholders by their values now.
inline QUrlQuery withPost(QUrlQuery fields, const QString& postId) {
    QUrlQuery out;
    for (const auto& [key, value] : fields.queryItems(QUrl::FullyDecoded)) {
        QString field = QString(value).replace(QStringLiteral("{post}"), postId);
        for (const auto& [name, resolve] : placeholders())
            if (field.contains(name)) field.replace(name, resolve());
        out.addQueryItem(key, field);
    }
    return out;
}

constexpr char kCircle[] = "/sid/circleService/vid";
const QString kCircles = QString::fromLatin1(kCircle);
const QString kIndex = QStringLiteral("/sid/userCenterService/vid/index");
const QString kFavorites = QStringLiteral("/sid/userCenterService/vid/getFavoriteList");
const QString kMyComments = QStringLiteral("/sid/userCenterService/vid/getCommentList");
const QString kMyPosts = QStringLiteral("/sid/userCenterService/vid/getPostList");
const QString kDetail = QStringLiteral("/sid/postService/vid/postInfo");
const QString kFeed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
const QString kRecent = QStringLiteral("/sid/recommendPostService/vid/recommendPost");
const QString kMyCircles = QString::fromLatin1(kCircle) + "/newIndex/";
const QString kCircleInfo = QString::fromLatin1(kCircle) + "/getCircleInfo4New";

constexpr char kActivities[] = "/sid/activityService/vid";
const QString kActivityPage = QString::fromLatin1(kActivities) + "/getActivityInfo";
const QString kActivityList = QString::fromLatin1(kActivities) + "/kivActivityList";
const QString kMyActivities = QString::fromLatin1(kActivities) + "/getUserActivityList";
const QString kFavouriteActivities = QString::fromLatin1(kActivities) + "/getFavoriteActivityList";
const QString kActivityComments = QString::fromLatin1(kActivities) + "/getActivityCommentList";
const QString kLiveVotes = QStringLiteral("/sid/liveService/vid/getLiveCellList");
const QString kAvatarUpload = QStringLiteral("/file/sid/updateUserPhoto/flagTemp/0/");
const QString kPhotoUpload = QStringLiteral("/file/sid/user/flagTemp/0/");
const QString kPersonPage = QStringLiteral("/sid/userDetailService/vid/getUserInfo4New");
const QString kPersonDetails = QStringLiteral("/sid/userDetailService/vid/getUserDetail");
const QString kAccountInfo = QStringLiteral("/sid/userCenterService/vid/getAccountInfo");
const QString kBoundList = QStringLiteral("/sid/postService/vid/boundList");

// Every row of a student's 好友动态 on the peers of http, page after page as the client asks.
inline QList<QJsonObject> friendsFeedOf(QNetworkAccessManager& manager, peers::HttpTestServer& http,
                                        const QByteArray& reader) {
    QList<QJsonObject> rows;
    QString cursor = QStringLiteral("0");
    for (int pages = 0; pages < 20; ++pages) {
        const QJsonArray page =
            envelopeOf(manager, http, "POST", kFeed, reader, {{"scope", "1"}, {"timestamp", cursor}})
                .value("data")
                .toObject()
                .value("list")
                .toArray();
        if (page.isEmpty()) break;
        for (const QJsonValue& row : page) rows.append(row.toObject());
        cursor = text(page.last().toObject().value("timestamp"));
    }
    return rows;
}

inline Ask post(const char* student, const QString& path, const QUrlQuery& fields = {}) {
    return {student, "POST", path, fields, {}};
}
inline Ask get(const char* student, const QString& path) { return {student, "GET", path, {}, {}}; }
inline Ask platform(const char* student, PlatformAsk call) { return {student, {}, {}, {}, std::move(call)}; }

// A list of comments by time stamp (我的评论, a person's comments) read to its end as its screen
// loads it, each page after the last row's time: {"list": every row}. Asked over HTTP in the
// place of a platform call (the table's ask runs it).
inline Ask wholeCommentList(const char* student, const QString& path, const QUrlQuery& fields = {}) {
    return platform(student, [student = QByteArray(student), path, fields](const Platform&) {
        QNetworkAccessManager manager;
        QJsonArray all;
        QUrlQuery asked = fields;
        for (int pages = 0; pages < 50; ++pages) {
            const QJsonArray page = envelopeOf(manager, tourPeers()->http, "POST", path, student, asked)
                                        .value("data")
                                        .toObject()
                                        .value("list")
                                        .toArray();
            if (page.isEmpty()) break;
            for (const QJsonValue& row : page) all.append(row);
            asked = fields;
            asked.addQueryItem("pageType", "more");
            asked.addQueryItem("timestamp", text(page.last().toObject().value("timestamp")));
        }
        return QJsonObject{{"state", 1}, {"data", QJsonObject{{"list", all}}}};
    });
}

// Of the circles made and their people: a value of the row whose rowKey holds rowValue turned
// from one value into another.
inline Shows turned(const QString& key, const QString& from, const QString& to, const QString& rowKey,
                    const QString& rowValue) {
    return [=](const QJsonValue& before, const QJsonValue& after) -> std::string {
        const QString was = text(rowWith(before, rowKey, rowValue).value(key));
        const QString is = text(rowWith(after, rowKey, rowValue).value(key));
        if (was == from && is == to) return {};
        return key.toStdString() + " was \"" + was.toStdString() + "\", is \"" + is.toStdString() + "\"";
    };
}

// The bytes the server answers a plain GET of url with.
inline QByteArray bytesAt(QNetworkAccessManager& manager, const QString& url) {
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// A file uploaded for student as a form uploads it (one part named field, the file named file, of
// content type) to path; what the answer's first file gives under key ("fileId", "filePath"), empty
// when refused.
inline QString uploadFile(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                          const QByteArray& student, const QString& path, const QString& field,
                          const QString& file, const QString& type, const QByteArray& bytes,
                          const QString& key = QStringLiteral("fileId")) {
    QNetworkRequest request(server.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    auto* parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(field, file));
    part.setHeader(QNetworkRequest::ContentTypeHeader, type);
    part.setBody(bytes);
    parts->append(part);
    QNetworkReply* reply = manager.post(request, parts);
    parts->setParent(reply);
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
    reply->deleteLater();
    return text(json.value("data").toArray().at(0).toObject().value(key));
}

// A PNG uploaded as a form uploads it (the part named field, the file named file) to path; its
// file id.
inline QString uploadPng(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                         const QByteArray& student, const QString& path, const QString& field,
                         const QString& file, const QByteArray& png) {
    return uploadFile(manager, server, student, path, field, file, QStringLiteral("image/png"), png);
}

// A circle icon uploaded as the circle form uploads it; its file id.
inline QString uploadCircleIcon(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                                const QByteArray& student, const QByteArray& png) {
    return uploadPng(manager, server, student, QStringLiteral("/file/sid/circle/flagTemp/0/"),
                     QStringLiteral("icon"), QStringLiteral("circleIcon.png"), png);
}

inline QByteArray pngOf(const QColor& colour) { return testing_support::pngOfColour(60, 60, colour); }

// An account registered on the spot on server, as a new student makes one: by e-mail with a
// department (03, 机械工程学院), then its profile completed with a nickname and a sex. Its user code;
// empty, with a failure added, when refused.
inline QByteArray registerOnTheSpot(peers::HttpTestServer& server,
                                    const QString& nickname = QStringLiteral("小新同学"),
                                    const QString& sex = QStringLiteral("1")) {
    // A manager of its own: the session cookie the answer sets is the new account's.
    QNetworkAccessManager manager;
    const QJsonObject made =
        envelopeOf(manager, server, "POST", QStringLiteral("/sid/registerTokenService/vid/snsUserRegister"),
                   {}, {{"mail", "xiaoxin@example.edu"}, {"password", "xin12345"}, {"codeDepartment", "03"}});
    const QByteArray code = text(made.value("data").toObject().value("codeUser")).toLatin1();
    if (made.value("state").toInt() != 1 || code.isEmpty()) {
        ADD_FAILURE() << "registration refused: " << text(made.value("msg")).toStdString();
        return {};
    }
    const QJsonObject completed =
        envelopeOf(manager, server, "POST", QStringLiteral("/sid/registerTokenService/vid/saveUserInfo"),
                   code, {{"nameUser", nickname}, {"codeSex", sex}});
    if (completed.value("state").toInt() != 1) {
        ADD_FAILURE() << "completion refused: " << text(completed.value("msg")).toStdString();
        return {};
    }
    return code;
}

// A head a student (or an account made on the spot) uploads and chooses in their home; whether
// both were taken (a failure added otherwise).
inline bool chooseHead(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                       const QByteArray& student) {
    const QString head = uploadPicture(manager, server, student, kAvatarUpload);
    if (head.isEmpty()) {
        ADD_FAILURE() << "the head's upload was refused";
        return false;
    }
    const QJsonObject chosen =
        envelopeOf(manager, server, "POST", QString::fromLatin1(peers::UserHomePeer::kUpdateUserPhoto),
                   student, {{"fileId", head}});
    if (chosen.value("state").toInt() != 1) {
        ADD_FAILURE() << "the head was refused: " << text(chosen.value("msg")).toStdString();
        return false;
    }
    return true;
}

// The demo peers on a state file of their own, started again for each run as a process of the
// demo peers would be: a run installs them, serves work, stops them and forgets what the process
// held in memory (the next run reads the file). They start from the seeds: the tour peers of this
// process are set aside meanwhile, with the campus they left behind. Gone with the object: the
// file, the accounts made and the record; then the tour peers start again as they were.
class StateFilePeers {
public:
    // Whether each run starts the chat server too (greetings travel through it; a run without it
    // refuses them, as peers without a chat server do). Its folder outlives the runs.
    enum class Chat { Off, Running };
    explicit StateFilePeers(const QString& name, Chat chat = Chat::Off)
        : _folder(testing_support::temporaryHome() + "/" + name + "-XXXXXX"),
          _state(_folder.path() + "/peers/accounts.json"),
          _withChat(chat == Chat::Running) {}
    ~StateFilePeers() {
        peers::demo::forgetCreatedAccounts();
        peers::demo::useStateFile({});
        peers::demo::campusRecord().clear();
    }
    StateFilePeers(const StateFilePeers&) = delete;
    StateFilePeers& operator=(const StateFilePeers&) = delete;

    const QString& stateFile() const { return _state; }
    // What the last run's start said of its state file (empty: it read, or there was none).
    const QString& notice() const { return _notice; }
    void run(const std::function<void(peers::HttpTestServer&, peers::ThriftTestServer&)>& work) {
        peers::HttpTestServer http;
        peers::ThriftTestServer thrift;
        peers::ProsodyServer::Options chatOptions;
        if (_withChat) {
            testing_support::useOwnTemporaryFolder();
            chatOptions.tls = true;
            chatOptions.folder = _folder.path() + "/chat";
        }
        peers::ProsodyServer chat(chatOptions);
        QTemporaryDir data(_folder.path() + "/data-XXXXXX");
        _notice = peers::demo::useStateFile(_state);
        peers::DemoPeers demo{http, thrift, chat, data.path(), false};
        peers::DemoModule::installAll(demo);
        ASSERT_TRUE(http.start());
        ASSERT_TRUE(thrift.start());
        if (_withChat) {
            ASSERT_TRUE(chat.start()) << chat.errorString().toStdString();
        }
        peers::DemoModule::serversStarted();
        if (_withChat) peers::DemoModule::chatStarted();
        work(http, thrift);
        thrift.stop();
        http.stop();
        peers::demo::forgetChatServer(chat);
        chat.stop();
        // The process ends: what it held in memory goes.
        peers::demo::forgetCreatedAccounts();
        peers::demo::campusRecord().clear();
    }
    void run(const std::function<void(peers::HttpTestServer&)>& work) {
        run([&](peers::HttpTestServer& http, peers::ThriftTestServer&) { work(http); });
    }

private:
    // First in, last out: the tour peers start again once everything of these peers is gone.
    testing_support::TourPeersSetAside _aside;
    QTemporaryDir _folder;
    QString _state;
    bool _withChat = false;
    QString _notice;
};

}  // namespace campus_record_reads
