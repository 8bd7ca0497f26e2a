#pragma once

#include <QtGlobal>

class GXChatStore;

// Fills u1's conversation of me with this many messages of some 600 bytes each (text "<n>-" and
// random characters, indexed stanza ids "stanza-<n>") in one statement, and writes the log into the
// file. Fails the running test where it cannot.
void fillConversation(GXChatStore& store, qint64 messages);
// Stores count messages of u1 to me ("m<first>-" and padding characters of "x" each, times from
// 1700000000000 + first on) in one transaction, making the conversation first where there is none.
// Fails the running test where it cannot.
void writeMessages(GXChatStore& store, int first, int count, int padding = 0);
