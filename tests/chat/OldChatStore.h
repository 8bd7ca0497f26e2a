#pragma once

#include <QString>

// Chat stores as older builds wrote them, for the upgrade's tests.

// Version 4's tables, written by another connection: one conversation (u1 of me, unread 2) with
// its message (stanza id "s-1") and summary, a room's message, and a deleted newest message (id 3,
// still taken by the table's id sequence).
// Written otherwise (writtenOtherwise), the message table's text in the schema is in lower case.
void writeVersion4Layout(const QString& path, const QString& connection, bool writtenOtherwise = false);
// Adds count messages of about 500 bytes each to u1's conversation of a version 4 store.
void addVersion4History(const QString& path, int count);
// Writes the store at path (closed, of the current version) again as version 6 wrote it: its own
// schema (conversations without the mark of a history read, no record of what went from a
// conversation) with the same conversations, messages and room marks, in place of the file.
void rewriteAsVersion6(const QString& path);
