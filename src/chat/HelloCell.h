#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "platform/TableViewCell.h"

#include <QFont>

#include <memory>

class GXEmojiLabel;

namespace pf {
class Label;
class View;
}  // namespace pf

// A greeting in the private chat: "name 跟 name 打了个招呼" with the time, and the greeting's text
// on one line, in a rounded translucent box.
class HelloCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit HelloCell(const QString& reuseIdentifier = QStringLiteral("helloCell"));

    static QFont fontName();
    static QFont fontContent();
    static double heightForMsg(const ChatMsg& message);

    void setUser(const std::shared_ptr<Chatter>& user, const ChatMsg& message);
    void layoutSubviews() override;

    pf::Label* labName1() const { return _labName1; }
    pf::Label* labName2() const { return _labName2; }
    GXEmojiLabel* labContent() const { return _labContent; }

private:
    ChatMsg _msg;
    std::shared_ptr<Chatter> _user;
    pf::View* _vcnt = nullptr;
    pf::Label* _labName1 = nullptr;
    pf::Label* _labDesc1 = nullptr;
    pf::Label* _labName2 = nullptr;
    pf::Label* _labDesc2 = nullptr;
    pf::Label* _labDate = nullptr;
    GXEmojiLabel* _labContent = nullptr;
};
