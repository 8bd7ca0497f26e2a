#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The notices the campus sends a person of what someone else did that concerns them, from the
// notice account "102" over the chat server, one notice a fact, in the JSON body the client reads:
// "type", "message" (what its banner says), "url" (the id of what a tap opens), "codeUser" and
// "nameUser" (who did it) and "timestamp". None to the one who did it, and none of a kind the
// person turned off in their reminders (提醒设置: their settings in the campus record, "0" off; on
// until they save one). Any thread: each is sent a moment later from the relay's own thread; while
// the notice account is not logged in they wait (the latest 500) until it is.
namespace peers::demo {

// "1": from commented on postId; to the post's author ("flagComment").
void noticeComment(const QString& from, const QString& postId, const QString& text);
// "2": from now follows to; the message is to's number of fans then (no switch of its own).
void noticeFan(const QString& from, const QString& to);
// An @ of each person named (as recordMentions answers them) in a text of from on what kind names
// (a post, or a comment on it: "1"; an activity's comment: "2"; a subject's: "3"): "5", "6" or "7",
// opening the post, activity or subject targetId ("flagAt").
void noticeMentions(const QString& from, const QStringList& named, const QString& kind,
                    const QString& targetId, const QString& text);
// "14": from opened to's page, the first time that day ("flagNewVisitor"); a tap opens from's page.
void noticeVisit(const QString& from, const QString& to);
// "9": from published postId in circleId; to every other person in the circle (its owner, vice-owners
// and members who can sign in) who keeps both "flagCircleFeed" and "flagNewPost" on.
void noticeCirclePost(const QString& from, const QString& circleId, const QString& postId,
                      const QString& title);

// body to to from the notice account, after every notice given before it (those still waiting for
// the account to log in among them).
void sendAfterTheNotices(const QString& to, const QVariantMap& body);

}  // namespace peers::demo
