#pragma once

// Registers the chat screens with the link router: "ChatingViewController" with a "userCode" (or
// "chaterId") opens that conversation; without one it shows a toast and opens nothing. With
// "newPartner" true the partner was just stored by the opener: the chat counts as opened from
// outside the messages list for a new conversation.
void registerChatScreens();
