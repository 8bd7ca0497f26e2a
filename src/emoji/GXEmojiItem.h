#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

// One piece of an emoji label's text: plain text, an emoji code drawn as a picture, an @-mention
// of a user or a web link.
class GXEmojiItem final {
public:
    GXEmojiItem();

    static GXEmojiItem itemWithContent(const QString& content, const QFont& font, bool isEmoji,
                                       bool isLink = false);

    // The piece's text; for an emoji its code with the brackets.
    QString content;
    QFont font;
    bool isEmoji = false;
    bool isAT = false;
    bool isLink = false;
    // The link text of a link piece.
    QString url;
    // The mentioned object of a mention piece (not owned; whatever the label's owner put there).
    QVariant object;

    // An emoji is as wide as the emoji size of its font; text as wide as its text (0 without).
    double width() const;
    static double widthForItem(const GXEmojiItem& item) { return item.width(); }
    // A text's width in a font, as the platform measures it (main thread only).
    static double textWidth(const QString& text, const QFont& font);
    // One UTF-16 unit's own advance in a font, unshaped (main thread only).
    static double characterAdvance(QChar unit, const QFont& font);
    // A font's line height, as the platform reports it (main thread only).
    static double lineHeight(const QFont& font);
    // The UTF-16 units handed to the font's measurement since the start (widths already known
    // are not counted): what laying out text has cost.
    static quint64 unitsMeasured();

private:
    explicit GXEmojiItem(const QFont& font);
};
