#pragma once

#include "services/CommunityCall.h"
#include "services/PendingCall.h"
#include "userrows/GXUserCenterPersonModel.h"
#include "userrows/GXUserDarenModel.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// The community requests of the screens that find people (the find-person and friend services,
// and the followed users of the current user), typed. Every call is tied to its owner: when the
// owner goes first the request is cancelled and `done` never runs.
//
// Failures: ServiceFailure::isTransport() (Network, HTTPStatus) are the transport failures the screens
// answer with the network text; the Envelope layer is a refusal (its message, maybe empty).
class FindPersonService final {
public:
    using Persons = QList<std::shared_ptr<GXUserCenterPersonModel>>;

    // The page size of the followed users: a shorter page is the last.
    static constexpr int kAttentionPageSize = 20;
    // The page types of the followed users: the first (or a newer) page, an older one.
    static constexpr char kPageNewer[] = "pre";
    static constexpr char kPageOlder[] = "more";

    // One name of the followed-name list.
    struct FollowedName {
        QString nameUser;
        QString codeUser;
    };

    // A page of a list that pages by path ("more").
    struct PathPage {
        // The reply's "list" entries (null or absent: none), and the persons made of them.
        int entries = 0;
        Persons persons;
        // "more": absent when the reply had no such key; else its value, empty when null, empty, or
        // a path that does not start with "/" (a next page is only ever asked of the main host).
        std::optional<QString> more;
        // The "nameDistrict" of the first entry that has one.
        QString nameDistrict;
        // The envelope's message ("msg"), null when absent.
        QString message;
    };

    // The main host followed by a next-page path; an invalid URL for a path that is not rooted
    // at "/" (such a path never leaves the main host).
    static QUrl nextPageUrl(const QString& path);
    // "more" as a page keeps it: rooted paths as they came, anything else empty.
    static QString safeMorePath(const QString& more);

    // The names of everybody the current user follows (GET); an accepted reply without a list
    // gives none.
    static void attentionNameList(const QObject* owner, CommunityCall::Done<QList<FollowedName>> done);
    // A page of the current user's followed users: pageType "pre" (first) or "more" (older than
    // timestamp; "0" for the first page).
    static void myAttentionPage(const QObject* owner, const QString& pageType, const QString& timestamp,
                                CommunityCall::Done<Persons> done);
    // The nickname search: the first page for key (path empty) or the page at path (no key).
    static void search(const QObject* owner, const QString& key, const QString& path,
                       CommunityCall::Done<PathPage> done);
    // A page of a people list: the list's URL (path empty) or the page at path, with the given
    // fields (none: a GET). Any envelope answers; a refused one comes as a failure with its
    // message.
    static void listPage(const QObject* owner, const QString& listUrl, const QString& path,
                         const QList<QPair<QString, QString>>& fields, CommunityCall::Done<PathPage> done);
    // A random batch of online users ("action" the sex filter), every one marked online.
    static void randomOnline(const QObject* owner, const QString& filter, CommunityCall::Done<Persons> done);
    // The users recommended after a login, in reply order.
    static void recommendUsers(const QObject* owner, CommunityCall::Done<QList<GXUserSocial>> done);
    // The current user follows every code at once.
    static void followUsers(const QObject* owner, const QStringList& codes, CommunityCall::Done<bool> done);
    // The talent ranking; an accepted reply without a list gives no rows.
    static PendingCall hotPersons(const QObject* owner,
                                  CommunityCall::Done<QList<std::shared_ptr<GXUserDarenModel>>> done);
};
