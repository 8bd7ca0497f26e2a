#pragma once

#include "chat/ChatMsg.h"
#include "kit/GXCell.h"

#include <QVariantMap>

class GXEmojiLabel;

namespace pf {
class ImageView;
class Label;
class View;
}  // namespace pf

// A card of the system conversation: the system avatar, the name-and-time pill and a bubble with
// the message text, the kind's own block, a line and the tip "点击查看详情". The kind follows the
// message's parse type; the tap target and the price text follow its object type (smType).
class SMCell : public GXCell {
    Q_OBJECT
public:
    // What a tap on a card opens: a screen with its values, or the grade query.
    struct TapTarget {
        QString screen;
        QVariantMap values;
        bool gradeQuery = false;
        bool isValid() const { return gradeQuery || !screen.isEmpty(); }
    };

    explicit SMCell(const QString& reuseIdentifier = QStringLiteral("SMCell"));
    ~SMCell() override;

    // The card class of a parse type ("SMCell" for any other).
    static QString classNameForParseType(int parseType);
    // The row height of the message's card; 0 for a parse type outside the table.
    static double heightForMsg(const ChatMsg& message);
    // A new card of the message's kind, given the message.
    static SMCell* cellForMsg(const ChatMsg& message);
    // The screen a tap opens, by smType; currentUser decides the user card's target.
    static TapTarget tapTarget(const ChatMsg& message, const QString& currentUser);
    // The price text of a shop-family card, by smType.
    static QString priceText(const ChatMsg& message);

    // L10 + 25 + C + 20 + B + 31, C measured at textWidth.
    static double rowHeight(const ChatMsg& message, double blockTerm, double textWidth);
    // S3: the summary in 12 pt at width 205, at most 3 lines, line space 5.
    static double summaryTerm(const ChatMsg& message);

    const ChatMsg& msg() const { return _msg; }
    virtual void setMsg(const ChatMsg& message);
    virtual void refresh();
    void layoutSubviews() override;

    pf::Label* labName() const { return _labName; }
    pf::Label* labTime() const { return _labTime; }
    GXEmojiLabel* labContent() const { return _labContent; }
    pf::Label* labTip() const { return _labTip; }
    pf::View* ctnContent() const { return _ctnContent; }
    pf::View* ctnTimeName() const { return _ctnTimeName; }
    pf::ImageView* ivbgtn() const { return _ivbgtn; }

protected:
    // Whether the card's own views exist (layout can come while a kind is still being made).
    bool isBuilt() const { return _built; }
    void setBuilt() { _built = true; }
    bool _built = false;
    // Lays out the message text; returns its bottom edge (Yc).
    double layoutText();
    // Lays out the line, the tip and the bubble after a block ending at yb.
    void layoutBubble(double yc, double yb, bool extendBottom = true);
    // Loads smImageurl into view from the cache (the avatar cache for user heads), with the
    // placeholder; a larger picture is reduced to twice the box unless reduce is off.
    void loadPicture(pf::ImageView* view, const QString& placeholder, const QSizeF& box, bool headCache,
                     bool reduce);

    ChatMsg _msg;
    pf::View* _ctnTimeName = nullptr;
    pf::ImageView* _ivbgtn = nullptr;
    pf::Label* _labName = nullptr;
    pf::Label* _labTime = nullptr;
    pf::ImageView* _ivFrame = nullptr;
    pf::ImageView* _ivHead = nullptr;
    pf::View* _ctnContent = nullptr;
    pf::ImageView* _ivbgctt = nullptr;
    pf::ImageView* _ivbgBottom = nullptr;
    GXEmojiLabel* _labContent = nullptr;
    pf::ImageView* _ivLine = nullptr;
    pf::Label* _labTip = nullptr;
};
