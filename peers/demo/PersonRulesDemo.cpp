// The rules between people (PersonRules) on the endpoints that let a student act on someone: a
// follow (the user centre's and the friend service's), a comment on a post, a greeting, and what a
// person's page offers the reader (writing, greeting); and the chat server's copy of the rules,
// written with every change that may move one before it is made (a black list, the message settings,
// a follow) and at every start, which stops when it cannot be written (chatRulesFailure). Wrapped
// last, around whatever the modules answer there.
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/PersonRules.h"
#include "demo/PublishedPosts.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostComposerPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/ProsodyServer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace peers {
namespace {
namespace person_rules_demo {

using Handler = HttpTestServer::Handler;
using Reply = HttpTestServer::Reply;
using Request = HttpTestServer::Request;
using demo::PersonRules;

// Replaces the handler of method and path with one given the handler there before (nullptr: none).
void wrap(HttpTestServer& http, const QByteArray& method, const char* path,
          std::function<Reply(const Handler& before, const Request& request)> handler) {
    const Handler before = http.handlerFor(method, QString::fromLatin1(path));
    http.handle(method, QString::fromLatin1(path),
                [before, handler](const Request& request) { return handler(before, request); });
}

Reply refused(const QString& words) { return Reply::envelope(0, 1, words); }

// A change that may move a rule. The record writes the chat server's rules once, of the record with
// the change, before it makes the change (setChatRulesPath); one the chat server cannot be told (its
// rules cannot be written: the disk is full, the folder is gone or read-only) is not made, and is
// refused with words, so what the campus holds is what the server enforces. A change the endpoint
// refuses writes nothing.
Reply toldFirst(const Handler& before, const Request& request, const char* words) {
    const demo::RulesRefusals refusals;
    Reply reply = before ? before(request) : Reply::notFound();
    return refusals.any() ? refused(QString::fromUtf8(words)) : reply;
}

void installFollows(HttpTestServer& http) {
    wrap(http, "POST", UserCenterPeer::kAddAttention, [](const Handler& before, const Request& request) {
        const QString why = demo::personRules().refusal(PersonRules::Act::Follow, demo::callerCode(request),
                                                        request.field("codeUser"));
        return why.isEmpty() ? toldFirst(before, request, PersonRules::kFollowNotKept) : refused(why);
    });
    // Several at once: those who refuse the caller are left out; refused when all of them do.
    // The people search serves it whatever the method.
    wrap(http, "*", PeopleFindPeer::kAttention, [](const Handler& before, const Request& request) {
        const QString me = demo::callerCode(request);
        const QStringList named = request.field("codeUsers").split(',', Qt::SkipEmptyParts);
        QStringList let;
        QString why;
        for (const QString& code : named) {
            const QString refusal = demo::personRules().refusal(PersonRules::Act::Follow, me, code);
            if (refusal.isEmpty())
                let << code;
            else if (why.isEmpty())
                why = refusal;
        }
        if (!named.isEmpty() && let.isEmpty()) return refused(why);
        Request asked = request;
        asked.formFields.removeIf(
            [](const auto& field) { return field.first == QLatin1String("codeUsers"); });
        asked.queryItems.removeIf(
            [](const auto& field) { return field.first == QLatin1String("codeUsers"); });
        asked.formFields.append({QStringLiteral("codeUsers"), let.join(',')});
        return toldFirst(before, asked, PersonRules::kFollowNotKept);
    });
    wrap(http, "POST", UserCenterPeer::kRemoveAttention, [](const Handler& before, const Request& request) {
        return toldFirst(before, request, PersonRules::kUnfollowNotKept);
    });
    for (const char* path : {UserCenterPeer::kPullBlack, AccountSettingsPeer::kSaveNoticeSet})
        wrap(http, "POST", path, [](const Handler& before, const Request& request) {
            return toldFirst(before, request, PersonRules::kRulesNotKept);
        });
}

// Comments on a person's post, or answering their comment.
void installComments(HttpTestServer& http) {
    wrap(http, "POST", PostComposerPeer::kCommentPost, [](const Handler& before, const Request& request) {
        const QString me = demo::callerCode(request);
        const QString postId = request.field("idPost");
        QStringList ruling{demo::postDetailDemoPeer().creatorOf(postId)};
        if (const QString answered = request.field("idComments"); !answered.isEmpty())
            ruling << demo::postDetailDemoPeer().commentAuthor(postId, answered);
        for (const QString& code : ruling)
            if (const QString why = demo::personRules().refusal(PersonRules::Act::Comment, me, code);
                !why.isEmpty())
                return refused(why);
        return before ? before(request) : Reply::notFound();
    });
}

void installGreetings(HttpTestServer& http) {
    wrap(http, "POST", PeopleDetailPeer::kSayHello, [](const Handler& before, const Request& request) {
        const QString why = demo::personRules().refusal(PersonRules::Act::Greet, demo::callerCode(request),
                                                        request.field("codeUser"));
        if (!why.isEmpty()) return refused(why);
        return before ? before(request) : Reply::notFound();
    });
    // The page offers writing and greeting only to a reader the rules let.
    wrap(http, "POST", PeopleDetailPeer::kUserInfo, [](const Handler& before, const Request& request) {
        const QString me = demo::callerCode(request);
        const QString code = request.field("codeUser");
        Reply reply = before ? before(request) : Reply::notFound();
        if (me.isEmpty()) return reply;
        const PersonRules rules = demo::personRules();
        const bool message = rules.may(PersonRules::Act::Message, me, code);
        const bool greet = rules.may(PersonRules::Act::Greet, me, code);
        if (message && greet) return reply;
        return demo::withData(std::move(reply), [&](QJsonValue& data) {
            if (!data.isObject()) return;
            QJsonObject page = data.toObject();
            if (!message) page["flagMessage"] = 0;
            if (!greet) page["canSayHello"] = 0;
            data = page;
        });
    });
}

const DemoModule::Forgetting kForgetChatRules([] { demo::setChatRulesPath({}); });

const DemoModule::Registration kPersonRules("rules between people", [](DemoPeers& peers) {
    ProsodyServer* chat = &peers.chat;
    chat->filterPrivateMessages();
    HttpTestServer* http = &peers.http;
    DemoModule::lastly([http, chat] {
        installFollows(*http);
        installComments(*http);
        installGreetings(*http);
        // The rules as the campus starts: in the chat server's folder before it serves anyone.
        demo::setChatRulesPath(chat->privateRulesPath());
        demo::writeChatRules();
    });
    DemoModule::whenChatStarted([chat] {
        demo::setChatRulesPath(chat->privateRulesPath());
        demo::writeChatRules();
    });
});

}  // namespace person_rules_demo
}  // namespace
}  // namespace peers
