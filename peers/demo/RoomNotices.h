#pragma once

#include "demo/CampusRecord.h"

#include <QString>

namespace peers::demo {

// A circle's chat-room notice, the one its page ("contentNotice", "isShowNotice") and its room's
// editor read: as its owner or a vice-owner last saved it in the campus record, else the circle's
// own (棋艺社's welcome, 跑步群's hidden line, "今晚八点聊天室见" for every other circle with a
// room, none for a circle without one or a circle the campus does not know). Defined with the
// circles (CirclesDemo.cpp).
CampusRecord::RoomNotice roomNotice(const QString& circleId);

// Tells a person in a circle's room what its managers did to them, with the room packet the
// client reads ("103" put on the black list, "105" no longer a member, "106" muted), from the room
// relay "103" once it is online (ChatRoomDemo.cpp); offline, the chat server keeps it for them.
// Any thread: the relay sends it from its own.
void tellInRoom(const QString& circleId, const QString& code, const QString& type);

}  // namespace peers::demo
