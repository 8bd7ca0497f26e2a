#pragma once

#include "chat/Chatter.h"
#include "chat/LatterstMsg.h"
#include "platform/TableViewCell.h"

#include <memory>
#include <optional>

class HeaderClicking;

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf

// A row of the messages tab: the partner's avatar and badge, name, latest message, time and the
// unread badge ("1".."9", "N" from ten on, hidden at 0).
class FriendCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit FriendCell(Style style = Style::Subtitle,
                        const QString& reuseIdentifier = QStringLiteral("friendcellid"));
    ~FriendCell() override;

    // The unread badge's text; empty when hidden.
    static QString badgeText(int unreadCount);
    // The detail line of a summary: "图片消息", "录音消息" or the text.
    static QString detailText(const std::optional<LatterstMsg>& summary);

    void setDelegate(HeaderClicking* delegate) { _delegate = delegate; }
    // The conversation and its summary; refreshes.
    void setMchatter(const std::shared_ptr<Chatter>& chatter, const std::optional<LatterstMsg>& summary);
    const std::shared_ptr<Chatter>& mchatter() const { return _mchatter; }
    void refresh();
    // The fixed feed rows of the tab: image, title, detail and the dot.
    void setFeedRow(const QString& image, const QString& title, const QString& detail, bool dot);

    pf::Button* btnUnread() const { return _btnUnread; }
    pf::Label* labTime() const { return _labTime; }
    pf::ImageView* avatar() const { return _avatar; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    void onTap();
    void layoutSubviews() override;

private:
    void downloadHead();
    // Shows the partner's certification badge, from the file cache or downloaded into it.
    void showCertification();
    std::shared_ptr<Chatter> _mchatter;
    std::optional<LatterstMsg> _summary;
    HeaderClicking* _delegate = nullptr;
    pf::ImageView* _avatar = nullptr;
    pf::Label* _labTime = nullptr;
    pf::Button* _btnUnread = nullptr;
    pf::ImageView* _ivCertification = nullptr;
    pf::View* _lineView = nullptr;
};
