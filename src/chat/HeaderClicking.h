#pragma once

#include <QString>

// Told when an avatar is tapped (or, in a chat room, long-pressed); the user code is passed.
class HeaderClicking {
public:
    virtual ~HeaderClicking() = default;
    virtual void onHeaderClicked(const QString& userCode) = 0;
    virtual void onHeaderLongPressed(const QString& userCode) {}
};

// Told of a tapped link in a text bubble.
class TextCellDelegate {
public:
    virtual ~TextCellDelegate() = default;
    virtual void didClickLink(const QString& link) {}
};

class ImageCell;
struct ChatMsg;

// Told of a tapped picture and of a thumbnail that has just arrived.
class cellImageClicked {
public:
    virtual ~cellImageClicked() = default;
    virtual void cellImageClick(ImageCell* cell) {}
    virtual void didGetImage(const ChatMsg& message) {}
};
