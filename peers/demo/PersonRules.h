#pragma once

#include "demo/CampusRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace peers::demo {

// What one person may do to another on the campus, as the record is now: every endpoint that lets
// a student act on someone (follow, comment, greet), every path that tells a student of someone
// (a notice, a row of 与我相关, a visit in 访客) and the chat server's filter of private messages ask
// here, so a rule is decided in one place and takes effect on the one it rules.
//
// A person's own black list stops everything of those on it from reaching them: they cannot
// follow them, comment on what they wrote or answer their comments (on a post, an activity or a
// subject), greet them or write to them (each refused with the words the client shows); their @ of
// them (in a post, a comment, an activity's or a subject's comment) is told to them neither as a
// notice nor as a row of 与我相关; their visit is neither told nor counted among their visitors;
// and no notice of anything else they do (a new post in a circle both are in) reaches them. Their
// message settings (消息设置, "flagAttention", "flagFan", "flagStranger", "1" when never saved) say
// who may write to them: the people they follow, their fans, everyone else; someone both followed
// and a fan may write when either is let. The system users ("100" to "103") are ruled by neither.
class PersonRules final {
public:
    // Follow, Comment (on their post, or an answer to their comment), Greet and Message are refused
    // to the one who tries; Mention, Visit and Notice are let for the one who does them (the post,
    // the comment, the page are theirs) but do not reach the one the rules keep them from.
    enum class Act { Follow, Comment, Greet, Message, Mention, Visit, Notice };

    // The words a refusal is told with: the endpoint's message (shown as a toast) or the chat
    // server's notice to the sender.
    static constexpr char kFollowBlacklisted[] = "对方已将你加入黑名单，你不能关注Ta";
    static constexpr char kCommentBlacklisted[] = "对方已将你加入黑名单，你不能评论Ta";
    static constexpr char kGreetBlacklisted[] = "对方已将你加入黑名单，你不能和Ta打招呼";
    static constexpr char kMessageBlacklisted[] = "对方已将你加入黑名单，你不能给Ta发私信";
    // Of what reaches the person without being refused to the one who did it (Mention, Visit,
    // Notice): no one is told these words.
    static constexpr char kNotReached[] = "对方已将你加入黑名单";
    static constexpr char kMessageSettings[] = "对方设置了私信权限，你暂时不能给Ta发私信";
    // A black list, message settings or a follow refused because the chat server could not be told
    // them.
    static constexpr char kRulesNotKept[] = "设置失败，请稍后再试";
    static constexpr char kFollowNotKept[] = "关注失败，请稍后再试";
    static constexpr char kUnfollowNotKept[] = "取消关注失败，请稍后再试";

    explicit PersonRules(const CampusRecord& record) : _record(record) {}

    // Empty when from may do the act to to; otherwise the words of the refusal.
    QString refusal(Act act, const QString& from, const QString& to) const;
    bool may(Act act, const QString& from, const QString& to) const {
        return refusal(act, from, to).isEmpty();
    }

    // What the chat server's filter looks up (compact JSON, ProsodyServer::filterPrivateMessages):
    // for each person whose rules refuse anyone a private message, the words of this class's
    // decision on each sender it knows them by (their black list, whom they follow, their fans,
    // the system users, themself; "" when let) and on anyone else; the notice user the refusals
    // come from. The server decides nothing of its own.
    QByteArray chatRules() const;

private:
    bool blacklisted(const QString& by, const QString& code) const;
    const CampusRecord& _record;
};

// The rules of the running peers' campus.
PersonRules personRules();

// The chat server's copy of the decisions (PersonRules::chatRules()), replaced whole and synced at path
// (ProsodyServer::replacePrivateRules, so the server never reads half of it). Set where it goes (empty:
// nowhere), and the campus record's changes of the rules (a follow, an unfollow, a black list, a
// setting) are each written once, of the record with the change, before the change is made: one that
// cannot be written is not made (told on the error output), and the thread that asked for it finds it
// among its RulesRefusals. A change that leaves the decisions as written writes nothing.
void setChatRulesPath(const QString& path);
// Writes the decisions of the record as it is (after a start): false, told on the error output,
// when they could not be written.
bool writeChatRules();
// Why the rules could not be written the last time they were written, while no write succeeded
// since ("the chat server's rules … cannot be written (…)"); empty otherwise.
QString chatRulesFailure();

// The changes of the rules refused on this thread since it was made, because the chat server could
// not be told them (the endpoint that asked answers with its words for a change not kept).
class RulesRefusals final {
public:
    RulesRefusals();
    bool any() const;

private:
    int _before;
};

}  // namespace peers::demo
