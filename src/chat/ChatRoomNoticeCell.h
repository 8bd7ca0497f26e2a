#pragma once

#include "kit/GXCell.h"

#include <functional>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The chat room's notice banner, the header of the room's list: the notice text on its background
// with a fold button on the bottom edge; folded, a 16-point strip with the button alone.
class ChatRoomNoticeCell final : public GXCell {
    Q_OBJECT
public:
    explicit ChatRoomNoticeCell(const QString& reuseIdentifier = QStringLiteral("noticeCell"));

    // The text as shown: every "时间:" starts a paragraph after an empty line.
    static QString shownText(const QString& content);
    // 16 folded; open, the text measured at 12 pt within 280 × 1000 plus 52 (52 without a text).
    static double heightForContent(const QString& content, bool visible);

    void loadContent(const QString& content, std::function<void()> action);
    bool isVisible() const { return _isVisible; }
    void setIsVisible(bool visible);

    pf::Label* labContent() const { return _labContent; }
    pf::Button* btnClose() const { return _btnClose; }

    void layoutSubviews() override;

private:
    pf::ImageView* _ivbg;
    pf::Label* _labContent;
    pf::Button* _btnClose;
    std::function<void()> _action;
    bool _isVisible = true;
};
