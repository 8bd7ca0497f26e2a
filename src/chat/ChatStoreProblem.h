#pragma once

// What keeps the chat store from keeping the student's chat as it should. The shell tells the
// student each kind in words of its own. Whatever the kind, no message counts as kept that is not
// in the file: the server keeps what could not be stored and sends it again once the file writes.
enum class ChatStoreProblem {
    None,
    // A write found the disk full.
    DiskFull,
    // The file was damaged: it was set aside, untouched, and a new store took its place, with every
    // row of the old one that still reads.
    SetAside,
    // Another process holds the file: nothing is stored until it lets the file go.
    HeldElsewhere,
    // The file cannot be read or written, or no new one can be made (permissions, input/output
    // errors).
    Unreadable,
    // A file of an older version waits for room on the disk to be upgraded.
    UpgradeWaitingForSpace,
    // A few bytes of the log were damaged (the salts of some of its frames) and were mended in place
    // at the opening: nothing was lost. The file and its log as they were are kept beside where
    // there was room for them.
    LogMended,
};

// What a chat screen shows when it could not read the stored messages or conversations.
inline constexpr char kChatHistoryUnreadText[] = "聊天记录读取失败，请稍后再试";
