#pragma once

// Registers the chat screens with the link router: "ChatingViewController" with a "userCode" (or
// "chaterId") opens that conversation; without one it shows a toast and opens nothing.
void registerChatScreens();
