#pragma once

#include "emoji/GXEmojiLine.h"
#include "platform/View.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>

class GXEmojiButton;
class GXEmojiDelegate;

// Shows user text as lines of pieces: plain text, emoji codes drawn as pictures, @-mentions and
// web links drawn as coloured buttons; and measures such text without being on screen, so list
// rows can be sized before they exist.
//
// Touches on the label outside its (enabled) buttons pass through to the view behind it.
class GXEmojiLabel : public pf::View {
    Q_OBJECT
public:
    // One entry of the emoji table: a code ("[" name "]") and its picture's resource name.
    struct Expression {
        QString code;
        QString image;
    };
    // Someone a text may mention: the name as written in the text and the object handed back
    // when the mention is tapped.
    struct Mention {
        QString name;
        QVariant object;
    };
    // What one drawing puts where (in the label's coordinates); a drawing is made of these.
    struct DrawOp {
        enum Kind { Text, Emoji, MentionButton, LinkButton };
        Kind kind = Text;
        QRectF rect;  // text and buttons: origin and size of the piece; emoji: the square
        QString text;
        QFont font;
        QVariant object;
    };

    explicit GXEmojiLabel(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXEmojiLabel() override;

    // The emoji table: the resource "KeybordExpression" followed by "[扣鼻]"; read once.
    static const QList<Expression>& expressionArray();
    // Code -> image of every table entry that has both.
    static const QHash<QString, QString>& expressionDictionary();
    // Emoji are squares of the font's line height + 6.
    static double emojiSizeForFont(const QFont& font);

    // With maxLines, only the first that many lines (the rest of the text is not laid out).
    static QList<GXEmojiLine> componentsFromString(const QString& text, const QFont& font, double width,
                                                   const QList<Mention>& mentions = {},
                                                   bool detectLink = false, unsigned maxLines = 0);
    // The longest head of text not wider than room (never the whole text); nothing when room is
    // narrower than an "x".
    static QString substringFromSource(const QString& text, double room, const QFont& font);
    // Height of the first `lines` lines (0: all) of the text laid out in width.
    static double heightWithString(const QString& text, const QFont& font, double width, unsigned lines = 0,
                                   double lineSpace = 0);
    // The same height; the width of the only line, the given width for two lines or more, 0 for
    // none.
    static QSizeF sizeWithString(const QString& text, const QFont& font, double width, unsigned lines = 0,
                                 double lineSpace = 0);
    // Height of the first n lines of laid-out lines (0 or n past the end: all).
    static double heightOfLines(const QList<GXEmojiLine>& lines, unsigned n, double lineSpace);

    QString text() const { return _text; }
    void setText(const QString& text);
    QFont font() const { return _font; }
    void setFont(const QFont& font);
    QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& color);
    double constrainWidth() const { return _constrainWidth; }
    void setConstrainWidth(double width);
    double lineSpace() const { return _lineSpace; }
    void setLineSpace(double space);
    QList<Mention> arrOjbects() const { return _objects; }
    void setArrOjbects(const QList<Mention>& objects);
    QColor atColor() const { return _atColor; }
    void setAtColor(const QColor& color);
    bool isATClickable() const { return _isATClickable; }
    void setIsATClickable(bool clickable);
    bool showATUnderLine() const { return _showATUnderLine; }
    void setShowATUnderLine(bool show);
    bool detectLink() const { return _detectLink; }
    void setDetectLink(bool detect);
    // 0 left, 1 centred, 2 right.
    int textAlignment() const { return _textAlignment; }
    void setTextAlignment(int alignment);
    GXEmojiDelegate* delegate() const { return _delegate; }
    void setDelegate(GXEmojiDelegate* delegate) { _delegate = delegate; }

    QList<GXEmojiLine> components() const { return _components; }
    void generateComponets();
    double heightForLine(unsigned n);

    // The drawing for the current text and bounds (lays the text out anew).
    QList<DrawOp> drawOps();
    // The mention and link buttons of the current drawing.
    QList<GXEmojiButton*> mentionButtons() const;
    QList<GXEmojiButton*> linkButtons() const;

    void atButtonClicked(GXEmojiButton* button);
    void linkButtonClicked(GXEmojiButton* button);

    void setFrame(const QRectF& frame) override;
    void layoutSubviews() override;
    // Only on a mention or link button that takes taps.
    bool pointInside(const QPointF& point) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void didMoveToSuperview() override;

private:
    // Lays out, replaces the buttons and repaints.
    void redraw();
    // A setting changed: lay out again before the next drawing.
    void invalidate();
    void rebuildButtons(const QList<DrawOp>& ops);

    QString _text;
    QFont _font;
    QColor _textColor;
    double _constrainWidth = 0;
    double _lineSpace = 0;
    QList<Mention> _objects;
    QColor _atColor;
    bool _isATClickable = false;
    bool _showATUnderLine = true;
    bool _detectLink = false;
    int _textAlignment = 0;
    GXEmojiDelegate* _delegate = nullptr;
    QList<GXEmojiLine> _components;
    QList<DrawOp> _ops;
    bool _dirty = true;
    QList<QPointer<GXEmojiButton>> _atButtons;
    QList<QPointer<GXEmojiButton>> _linkButtons;
};
