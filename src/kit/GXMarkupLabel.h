#pragma once

#include "platform/Label.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class GXMarkupLabel;
class QTextDocument;

// Hears the links of a markup label.
class GXMarkupLabelDelegate {
public:
    virtual ~GXMarkupLabelDelegate() = default;
    // A tap on a link: its target as written in the markup (may be empty).
    virtual void markupLabelDidSelectLink(GXMarkupLabel* label, const QString& link) = 0;
};

// A label that reads a small tag markup:
//   <a href=target>…</a>                 a link (a tap goes to the delegate with its target)
//   <u color='#rrggbb'>…</u>             underlined, the line in the colour when one is given
//   <font size=13 color='#rrggbb'>…</font>  another size (points) and colour
//   <img src='name'></img>               a picture of the application's resources, inline
//   <br>                                 a line break
// Attribute values may be in single or double quotes or bare. Other tags are dropped and their text
// kept; "&lt;", "&gt;", "&amp;", "&quot;", "&#39;" and "&nbsp;" are read. The label's font, colour
// and alignment are the defaults of the text; the text wraps at the label's width.
//
// text() is the plain text (what a reader sees, pictures left out); markup() what was given.
class GXMarkupLabel : public pf::Label {
    Q_OBJECT
public:
    // One run of the parsed markup.
    struct Span {
        QString text;   // empty for a picture
        QString image;  // the picture's name
        QString link;   // the target of the enclosing link
        bool isLink = false;
        bool underline = false;
        QColor underlineColor;
        QColor color;     // invalid: the label's colour
        double size = 0;  // 0: the label's size
    };

    explicit GXMarkupLabel(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXMarkupLabel() override;

    QString markup() const { return _markup; }
    void setMarkup(const QString& markup);
    const QList<Span>& spans() const { return _spans; }
    // The targets of the links, in order.
    QStringList links() const;

    // Not owned.
    GXMarkupLabelDelegate* delegate() const { return _delegate; }
    void setDelegate(GXMarkupLabelDelegate* delegate) { _delegate = delegate; }

    // The size the text needs at the label's width (the height grows with the lines).
    QSizeF optimumSize() const;
    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The height the text needs within a width.
    double textHeightForWidth(double width) const;

    // The link under a point of the label, if any.
    std::optional<QString> linkAt(const QPointF& point) const;
    // Where the i-th link's first character is drawn (label points); empty when there is none.
    QRectF rectOfLink(int index) const;
    // A tap at a point of the label: a link there goes to the delegate. True when it hit a link.
    bool tapAt(const QPointF& point);
    // Only on a link: a touch elsewhere goes to what lies behind the label.
    bool pointInside(const QPointF& point) const override { return linkAt(point).has_value(); }

    static QList<Span> parse(const QString& markup);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<QTextDocument> document(double width) const;
    // Where the text block starts in the label (it is centred vertically, as a label's is).
    QPointF origin(const QTextDocument& doc) const;

    QString _markup;
    QList<Span> _spans;
    GXMarkupLabelDelegate* _delegate = nullptr;
    std::optional<QString> _pressedLink;
};
