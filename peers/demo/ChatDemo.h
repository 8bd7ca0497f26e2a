#pragma once

#include "demo/CampusRecord.h"
#include "peers/HttpTestServer.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace peers::demo {

// Sends body from a logged-in relay user or the chat partner (by user code) to a user code, as
// "/demo/chat/send" does; false while that sender is offline.
bool sendChatFrom(const QString& from, const QString& to, const QVariantMap& body);

// Carries a greeting (PeopleDetailPeer::Courier) from one student to another as a chat message of
// the greeter's, in the form the client keeps as a greeting (demo/ChatGreetings.cpp), and tells
// done how it went (once, from the chat server's thread or this one): refused with the words of the
// rules between them as a private message is, or with the words of a greeting the chat server did
// not take (within its deadline of a few seconds, or at all: one it answered with an error, as it
// answers a message to someone without a chat account); empty once the chat server routed it on or
// kept it. Never waits: any thread.
void carryGreeting(const QString& from, const QString& to, const QString& words,
                   std::function<void(const QString& why)> done);

// The length of the voice note a chat message's media address names ("…/fileserver/file/?filePath=
// /chat/<name>"), as the voice button shows it, read from the uploaded file (CommentMedia::lengthOf);
// empty when the campus holds no such file or it is no voice note.
QString chatVoiceLength(const QString& address);

// While set, the chat-friend list answers this reply instead (a dropped connection, a refusal).
void setChatFriendsFault(std::optional<HttpTestServer::Reply> fault);

// The private conversations (demo/ChatConversations.cpp). The chat server keeps every message
// between two of its users in a file (ProsodyServer::keepMessageLog); foldChatMessages() takes the
// lines added since it last read them into the campus record. Those between people only: a message
// from or to a system user ("100" to "103") or a room's packet (one naming a circle) is none, nor a
// body of another kind than a text, a picture or a voice note. readChatMessagesFrom() folds what the
// file holds and then every line as the server writes it (the file is watched from the calling
// thread's loop); every list of the chats folds first too, and the peers fold once more when their
// chat server stopped, before the campus is written at their stop. Empty: no file.
void readChatMessagesFrom(const QString& path);
void foldChatMessages();
// What the chat friends tell of a message: its text, "[图片]" or "[音频]".
QString chatSummary(const CampusRecord::ChatMessage& message);
// The demo's seeded conversation of the two demo students (while the record is seeding, or once
// into a record read from a state file that kept no conversations).
void seedConversations();

}  // namespace peers::demo
