#pragma once

#include "circlemodels/GXCircleDetailModel.h"
#include "circlemodels/GXCircleManageLists.h"
#include "circles/GXCircleApplyList.h"
#include "circles/GXCircleMemberRoster.h"
#include "circles/GXCirclePostLists.h"
#include "services/CommunityCall.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The community requests of the circle page, typed. Every call is tied to its owner: when the
// owner goes first the request is cancelled and `done` never runs.
class CirclesService final {
public:
    // The detail reply: the "circle" object (fills a detail model), the first page of posts in the
    // reply-time order and the post count of that order.
    struct Detail {
        QVariantMap circle;
        std::optional<int> numPost;
        GXCirclePostPage page;
    };
    static void circleDetail(const QObject* owner, const QString& circleId, const QString& source,
                             const QString& objectId, CommunityCall::Done<Detail> done);

    // A page of posts in an order; timestamp empty: the first page.
    static void posts(const QObject* owner, const QString& circleId, GXCirclePostLists::Order order,
                      const QVariant& timestamp, CommunityCall::Done<GXCirclePostPage> done);

    // The join request; the reply's "state", "msg" and "data"."errorType" decide the text, so any
    // envelope is handed over. A failure below the envelope is a failed request.
    struct JoinResult {
        bool accepted = false;
        QString text;
    };
    static void join(const QObject* owner, const QString& circleId, CommunityCall::Done<JoinResult> done);

    // A member list page: the first page by URL (GXCircleMemberRoster::firstPageURL) with
    // "idCircle", or a next page by its full URL as a plain GET (circleId empty).
    static void memberPage(const QObject* owner, const QString& url, const QString& circleId,
                           CommunityCall::Done<GXCircleMemberPage> done);
    // The circle's member count as the service gives it now ("numMember" of the member list's
    // first page).
    static void memberCount(const QObject* owner, const QString& circleId, CommunityCall::Done<int> done);

    // An operation on a member (blacklist, mute, handling an application): read from the body's
    // "json" object, "state" 1 = done; `hasBody` false when the reply had no envelope.
    struct Operation {
        bool hasBody = false;
        bool done = false;
        QString msg;
        // Whom an answer to applications names admitted ("data"."admitted"); nullopt when it names
        // no one (a service that admits every applicant it is done with).
        std::optional<QStringList> admitted;
    };
    // "state" "1" blacklists, "0" takes off the blacklist.
    static void blackMember(const QObject* owner, const QString& circleId, const QString& codeUser,
                            bool black, CommunityCall::Done<Operation> done);
    // "flagShutup" "1" mutes, "0" unmutes.
    static void shutupMember(const QObject* owner, const QString& circleId, const QString& codeUser,
                             bool mute, CommunityCall::Done<Operation> done);
    // The pending applications of a circle.
    static void applications(const QObject* owner, const QString& circleId,
                             CommunityCall::Done<QList<std::shared_ptr<GXCircleApplyModel>>> done);
    // Agrees to one application ("codeUsers" the applicant's code) or to all (empty codes). Done
    // with someone admitted; the words of those left out in "msg", whom it admitted in `admitted`.
    static void agreeApplications(const QObject* owner, const QString& circleId, const QString& codeUsers,
                                  CommunityCall::Done<Operation> done);
    static void refuseApplication(const QObject* owner, const QString& circleId, const QString& codeUser,
                                  CommunityCall::Done<Operation> done);

    // The new icon of a circle (one PNG part "icon", "circleIcon.png"; 60 s, no re-login on an
    // unknown session): `fileId` the stored file, empty when the service accepted without one; a
    // refusal is an Operation with its message.
    struct Upload {
        Operation result;
        QString fileId;
    };
    static CommunityRequest iconUploadRequest();
    static void uploadIcon(const QObject* owner, const QByteArray& png, CommunityCall::Done<Upload> done);
    // Creates a circle, or edits one (the form's fields in wire order); read like an operation.
    static void createCircle(const QObject* owner, const QList<QPair<QString, QString>>& fields,
                             CommunityCall::Done<Operation> done);
    static void editCircle(const QObject* owner, const QList<QPair<QString, QString>>& fields,
                           CommunityCall::Done<Operation> done);

    // A page of a management tab (the members tab filters out the muted: "flagShutupFilter" "1"),
    // by the tab's first-page URL or a next-page URL.
    static QString managePageURL(int tab);
    static void managePage(const QObject* owner, const QString& url, const QString& circleId, int tab,
                           CommunityCall::Done<GXCircleManageLists::Page> done);
    // A member search in a tab ("scope" the tab number, "key" the text as typed).
    static void searchMembers(const QObject* owner, const QString& url, const QString& circleId, int tab,
                              const QString& key, CommunityCall::Done<GXCircleManageLists::Page> done);
    // Appoints ("typeMember" "2") or removes ("0") a vice-owner.
    static void entitleMember(const QObject* owner, const QString& circleId, const QString& codeUser,
                              const QString& typeMember, CommunityCall::Done<Operation> done);

    // Recommends the circle; read like an operation.
    static void recommend(const QObject* owner, const QString& circleId, CommunityCall::Done<Operation> done);
    // Unread chat-room messages of the circle in the local chat store.
    static int unreadChatRoomMessages(const QString& circleId);

    // The toast of an operation's result: the server's non-empty "msg" on a refusal, else the fixed
    // texts.
    // msgOnSuccess: a non-empty "msg" also replaces the success text (the application replies).
    static QString operationText(const Operation& result, const QString& success, const QString& failure,
                                 bool msgOnSuccess = false);

    // The text a screen shows for a refused call: the envelope's "msg", or empty when the reply
    // carried none.
    static QString refusalText(const ServiceFailure& failure);
};
