/*
 * Checks how a chat label splits text into plain, emoji, mention and link pieces, wraps them into
 * lines, measures them and draws them. The layout tests call the static functions of the label and
 * compare the returned lines, after flattening them to short strings, with literal tables or with
 * the source text. The cutting of a text to a given room is compared with a slow reference walk
 * that follows the same rules. The label tests set font, colour and options first, then the text,
 * and run a layout before they read the buttons. Expected sizes are computed from the platform
 * font, not written as fixed pixel numbers.
 */
#include "emoji/GXEmojiButton.h"
#include "emoji/GXEmojiDelegate.h"
#include "emoji/GXEmojiItem.h"
#include "emoji/GXEmojiLabel.h"
#include "platform/Font.h"
#include "platform/Render.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

QFont labelFont() { return pf::Font::systemFont(14); }

// A piece as "kind:text": "t" plain, "e" emoji, "@" mention, "l" link.
QString describe(const GXEmojiItem& item) {
    // The flags are tested in this order, so a piece with more than one of them set would be
    // described by the first: emoji, then mention, then link.
    const char* kind = item.isEmoji ? "e" : item.isAT ? "@" : item.isLink ? "l" : "t";
    return QString::fromLatin1(kind) + QLatin1Char(':') + item.content;
}

// Flattening loses the line boundaries, which is why the tables compare the number of lines
// separately.
QStringList piecesOf(const QList<GXEmojiLine>& lines) {
    QStringList out;
    for (const GXEmojiLine& line : lines) {
        for (const GXEmojiItem& item : line.arrItems) out << describe(item);
    }
    return out;
}

// No separator goes between lines, so the result can equal the source only when that source holds
// no line break; the wrapping tests use such texts.
QString joined(const QList<GXEmojiLine>& lines) {
    QString text;
    for (const GXEmojiLine& line : lines) {
        for (const GXEmojiItem& item : line.arrItems) text += item.content;
    }
    return text;
}

// One row of the table below: the input and its options, then the expected pieces of all lines in
// order and the expected number of lines.
struct PieceCase {
    const char* name;
    QString text;
    QList<GXEmojiLabel::Mention> mentions;
    bool links;
    QStringList pieces;
    int lines;
};

TEST(GXEmojiLabelTest, SplitsTextIntoPiecesMentionsAndLinks) {
    // The shorter name stands first and is a prefix of the second, so both match at the same place
    // in "@abc x". The order of the list decides: "ab" becomes the mention and "c x" stays plain
    // text.
    const QList<GXEmojiLabel::Mention> abAbc = {{QStringLiteral("ab"), QStringLiteral("user-ab")},
                                                {QStringLiteral("abc"), QStringLiteral("user-abc")}};
    // An empty line between breaks vanishes, so "a\n\nb" gives two lines and a lone "\n" gives
    // none, while a line of blanks counts as text. A code candidate runs from the first "[" to the
    // next "]": in "x[a[微笑]" that is "[a[微笑]", which is unknown and stays plain as a piece of its
    // own, although a known code sits inside it.
    const QList<PieceCase> cases = {
        {"blank line between words", QStringLiteral("a\n\nb"), {}, false, {"t:a", "t:b"}, 2},
        {"only a line break", QStringLiteral("\n"), {}, false, {}, 0},
        {"a line of blanks stays", QStringLiteral("a\n  "), {}, false, {"t:a", "t:  "}, 2},
        {"known code", QStringLiteral("hi[微笑]!"), {}, false, {"t:hi", "e:[微笑]", "t:!"}, 1},
        {"unknown code keeps brackets", QStringLiteral("[abc]"), {}, false, {"t:[abc]"}, 1},
        {"appended code", QStringLiteral("[扣鼻]"), {}, false, {"e:[扣鼻]"}, 1},
        {"bracket inside a candidate", QStringLiteral("x[a[微笑]"), {}, false, {"t:x", "t:[a[微笑]"}, 1},
        {"open bracket to the end", QStringLiteral("[abc"), {}, false, {"t:[abc"}, 1},
        {"lone bracket", QStringLiteral("["), {}, false, {"t:["}, 1},
        {"equal starts: first object wins",
         QStringLiteral("@abc x"),
         abAbc,
         false,
         {"t:@", "@:ab", "t:c x"},
         1},
        {"every occurrence", QStringLiteral("ab+ab"), abAbc, false, {"@:ab", "t:+", "@:ab"}, 1},
        {"empty name ignored",
         QStringLiteral("a b"),
         {{QString(), QStringLiteral("nobody")}},
         false,
         {"t:a b"},
         1},
        {"link between words",
         QStringLiteral("see http://a.cn/x now"),
         {},
         true,
         {"t:see ", "l:http://a.cn/x", "t: now"},
         1},
        {"one character after a link", QStringLiteral("http://a.cn!"), {}, true, {"l:http://a.cn", "t:!"}, 1},
        {"two links",
         QStringLiteral("http://a.cn http://b.cn"),
         {},
         true,
         {"l:http://a.cn", "t: ", "l:http://b.cn"},
         1},
        {"no scheme, no link", QStringLiteral("see www.a.cn now"), {}, true, {"t:see www.a.cn now"}, 1},
        {"detection off", QStringLiteral("http://a.cn"), {}, false, {"t:http://a.cn"}, 1},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A width of 1000 is far more than these short texts need, so the line count comes from
        // the line breaks and not from wrapping.
        const auto lines = GXEmojiLabel::componentsFromString(c.text, labelFont(), 1000, c.mentions, c.links);
        EXPECT_EQ(piecesOf(lines), c.pieces);
        EXPECT_EQ(lines.size(), c.lines);
    }
    // A mention keeps its object; a link its address.
    const auto lines = GXEmojiLabel::componentsFromString(QStringLiteral("@abc http://a.cn"), labelFont(),
                                                          1000, abAbc, true);
    // The pieces are "@", "ab", "c " and the address, so the mention is at index 1 and the link at
    // index 3. value(0) gives an empty line if nothing came back, and the assertion stops the test
    // before the indexing below.
    ASSERT_GE(lines.value(0).arrItems.size(), 4);
    EXPECT_EQ(lines[0].arrItems[1].object.toString(), QStringLiteral("user-ab"));
    EXPECT_EQ(lines[0].arrItems[3].url, QStringLiteral("http://a.cn"));
    // A width of zero gives no lines at all, not one line per character as a very small positive
    // width does.
    EXPECT_TRUE(GXEmojiLabel::componentsFromString(QStringLiteral("a"), labelFont(), 0).isEmpty());
    EXPECT_TRUE(GXEmojiLabel::componentsFromString(QString(), labelFont(), 100).isEmpty());
}

TEST(GXEmojiLabelTest, WrapsWithinTheWidthKeepingEveryCharacter) {
    const QFont font = labelFont();
    const QString text = QStringLiteral("校园生活[微笑]很精彩，欢迎@ab 来 http://a.cn/long/path 看看😀😀😀 end");
    // The target is a number here and a string in the table above; the label hands either back
    // through the same variant.
    const QList<GXEmojiLabel::Mention> mentions = {{QStringLiteral("ab"), 1}};
    for (double width : {60.0, 97.0, 150.0, 233.0}) {
        SCOPED_TRACE(width);
        const auto lines = GXEmojiLabel::componentsFromString(text, font, width, mentions, true);
        // Without at least one wrap the checks below would prove nothing about cut pieces.
        EXPECT_GT(lines.size(), 1);
        // The text has no line break, so the pieces put together must give it back exactly,
        // including blanks that fall at the end of a line.
        EXPECT_EQ(joined(lines), text);
        for (const GXEmojiLine& line : lines) {
            // The comparison is strict: a line exactly as wide as the limit is not accepted.
            EXPECT_LT(line.lineWidth(), width);
            for (const GXEmojiItem& item : line.arrItems) {
                // A piece ending in a high surrogate would mean that an emoji character was cut
                // between its two units. back() needs a non-empty string, so the check also relies
                // on the layout producing no empty pieces.
                EXPECT_FALSE(item.content.back().isHighSurrogate()) << qPrintable(item.content);
            }
        }
        // The two halves of a cut mention or link keep their target.
        for (const GXEmojiLine& line : lines) {
            for (const GXEmojiItem& item : line.arrItems) {
                if (item.isLink) {
                    // The piece may show just a part of the address, but its url has to be the
                    // whole one, since a tap on either half opens the same target.
                    EXPECT_EQ(item.url, QStringLiteral("http://a.cn/long/path"));
                }
                if (item.isAT) {
                    EXPECT_EQ(item.object.toInt(), 1);
                }
            }
        }
    }
}

TEST(GXEmojiLabelTest, PiecesWiderThanTheLineGoAloneAndLayoutEnds) {
    const QFont font = labelFont();
    const double emoji = GXEmojiLabel::emojiSizeForFont(font);
    // An emoji wider than the whole line, and characters wider than the whole line.
    auto lines = GXEmojiLabel::componentsFromString(QStringLiteral("[微笑][微笑]"), font, emoji / 2);
    // At half the width of an emoji neither picture fits, yet each gets a line of its own and none
    // is dropped.
    EXPECT_EQ(lines.size(), 2);
    // Two points are less than one letter needs. Each line must still take one character,
    // otherwise the layout would make no progress and not end.
    lines = GXEmojiLabel::componentsFromString(QStringLiteral("WWW😀"), font, 2);
    // The last character is two UTF-16 units but stays one piece, so there are four pieces and not
    // five.
    EXPECT_EQ(piecesOf(lines), (QStringList{"t:W", "t:W", "t:W", "t:😀"}));
    EXPECT_EQ(lines.size(), 4);
}

TEST(GXEmojiLabelTest, HeadOfATextThatFitsARoom) {
    const QFont font = labelFont();
    const double x = pf::Font::widthOfText(QStringLiteral("x"), font);
    // Half a point less than an "x" is no room. The result is a null string and not just an empty
    // one, and so it is for a null source.
    EXPECT_TRUE(GXEmojiLabel::substringFromSource(QStringLiteral("abc"), x - 0.5, font).isNull());
    EXPECT_TRUE(GXEmojiLabel::substringFromSource(QString(), 100, font).isNull());
    // Never the whole text, even when it all fits.
    EXPECT_EQ(GXEmojiLabel::substringFromSource(QStringLiteral("abc"), 1000, font), QStringLiteral("ab"));
    const QString text = QStringLiteral("abcdefghij");
    for (double room : {x * 2.5, x * 4.2, 37.0}) {
        SCOPED_TRACE(room);
        const QString head = GXEmojiLabel::substringFromSource(text, room, font);
        // The two checks together pin down the longest head: it fits the room, and one more
        // character would not.
        EXPECT_LE(pf::Font::widthOfText(head, font), room);
        EXPECT_GT(pf::Font::widthOfText(text.left(head.size() + 1), font), room);
    }
    // A character outside the basic plane is never cut in two.
    const QString faces = QStringLiteral("😀😀😀😀");
    for (double room : {x * 1.2, x * 3.1, x * 5.3}) {
        const QString head = GXEmojiLabel::substringFromSource(faces, room, font);
        // Each face takes two units, so an odd length would mean half a character at the end.
        EXPECT_EQ(head.size() % 2, 0) << room;
    }
}

// The head the label cuts, found by walking the prefixes one at a time: from as many characters
// as the room holds of "x", on while they are not wider than the room, else back until one is
// narrower; never the whole text, never half a character.
QString headByWalking(const QString& text, double room, const QFont& font) {
    const auto width = [&](int k) { return k == 0 ? 0.0 : GXEmojiItem::textWidth(text.left(k), font); };
    // A cut before unit k is clean unless that unit is the second half of a pair; both ends of the
    // text count as clean.
    const auto whole = [&](int k) { return k <= 0 || k >= text.size() || !text.at(k).isLowSurrogate(); };
    if (text.isEmpty() || room < GXEmojiItem::textWidth(QStringLiteral("x"), font)) return {};
    // Stopping one unit short keeps the whole text from ever being the answer. For a text of one
    // unit this is 0 and the head is empty.
    const int last = int(text.size()) - 1;
    // The starting guess divides the room by the width of an "x" and drops the fraction: a room of
    // 50 with an "x" of 7 starts at 7 characters.
    int n = std::min(int(room / GXEmojiItem::textWidth(QStringLiteral("x"), font)), last);
    while (n > 0 && !whole(n)) --n;
    const double w = width(n);
    // An exact fit ends the search at the guess, even if a following character of no width would
    // fit as well.
    if (w == room) return text.left(n);
    if (w < room) {
        int fit = n;
        // The walk ends at the first prefix that is too wide. Kerning can make a later prefix
        // narrower again, but such a prefix is not considered.
        for (int k = n + 1; k <= last; ++k) {
            if (!whole(k)) continue;
            if (width(k) > room) break;
            fit = k;
        }
        return text.left(fit);
    }
    // Going back asks for strictly narrower, while going forward accepts an equal width. The
    // reference has to keep this difference to agree with the label at rooms that equal a prefix's
    // width.
    for (int k = n - 1; k >= 1; --k)
        if (whole(k) && width(k) < room) return text.left(k);
    // Reached when even the first character is as wide as the room or wider, for example a "W" in
    // a room that just holds an "x". One whole character is returned anyway, two units for a pair.
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

TEST(GXEmojiLabelTest, HeadMatchesAWalkOverEveryPrefixForEveryRoom) {
    // Kerned Latin, narrow and wide letters, CJK text with punctuation, characters outside the
    // basic plane: the search from the estimated cut lands where the walk does, at every room
    // (whole and half points, so rooms equal to a prefix's width are met too).
    const QStringList texts = {QStringLiteral("AVAWATAYTo Ty, Vo; iiilllWWWmmm"),
                               QStringLiteral("天气很好，一起去爬山吧，路线从中山门出发"),
                               QStringLiteral("a😀b😀😀cd😀 éé 中文 x😀"), QStringLiteral("第12个帖子 rooms 456")};
    for (const int size : {13, 15}) {
        const QFont font = pf::Font::systemFont(size);
        for (const QString& text : texts) {
            const double full = GXEmojiItem::textWidth(text, font);
            // Half points are exact in binary, so the steps gather no rounding error. The range
            // starts below the width of an "x" and ends past the full width, which covers the null
            // result and the text that fits whole.
            for (double room = 0; room <= full + 4; room += 0.5) {
                // An assertion, not an expectation: the first mismatch ends the test instead of
                // repeating itself for hundreds of rooms.
                ASSERT_EQ(GXEmojiLabel::substringFromSource(text, room, font),
                          headByWalking(text, room, font))
                    << text.toStdString() << " in " << room << " at " << size;
            }
        }
    }
}

// One paragraph of a chat text of that many characters: an emoji and a link at its start, then
// Chinese sentences with punctuation, numbers and Latin words, never a line break.
QString paragraph(int length) {
    QString text = QStringLiteral("[微笑]看这里 http://a.cn/p1 ");
    for (int i = 0; text.size() < length; ++i)
        text +=
            QStringLiteral("今天第%1次去图书馆，天气很好，我们一起 read %2 pages，好吗？").arg(i).arg(i * 7);
    // The loop overshoots by part of a sentence and the cut makes the length exact. The text has
    // no surrogate pairs, so any cut is clean.
    return text.left(length);
}

// Wrapping measures each character a few times whatever the paragraph's length: the cut of every
// line looks at that line, never again at the whole rest of the paragraph.
TEST(GXEmojiLabelTest, WrappingALongParagraphMeasuresEachCharacterAFewTimes) {
    const QFont font = labelFont();
    QList<double> perCharacter;
    for (const int length : {1000, 10000}) {
        SCOPED_TRACE(length);
        const QString text = paragraph(length);
        // The counter is a running total shared by all measuring, so the cost of one layout is the
        // difference between two readings with nothing else measured in between.
        const quint64 before = GXEmojiItem::unitsMeasured();
        const auto lines = GXEmojiLabel::componentsFromString(text, font, 185, {}, true);
        perCharacter << double(GXEmojiItem::unitsMeasured() - before) / length;
        EXPECT_EQ(joined(lines), text);
        // More than 50 lines for 1,000 characters, that is fewer than 20 characters a line on
        // average, shows that the paragraph really wrapped many times.
        EXPECT_GT(lines.size(), length / 20);
    }
    // With linear work both figures are about the same; measuring the whole rest for each line
    // would make the second roughly ten times the first. If the short text costs 8 per character,
    // the long one must stay under 12.
    EXPECT_LT(perCharacter[1], perCharacter[0] * 1.5)
        << "measured per character: " << perCharacter[0] << " at 1,000, " << perCharacter[1] << " at 10,000";
    // The ratio alone would also accept two equally high figures, so the cost itself is capped
    // too.
    EXPECT_LT(perCharacter[1], 40);
}

TEST(GXEmojiLabelTest, HeightsFromLineHeightsAndLineSpace) {
    const QFont font = labelFont();
    const double line = pf::Font::lineHeight(font);
    const double emoji = GXEmojiLabel::emojiSizeForFont(font);
    // The height of an emoji line follows from this: it is 6 points taller than a text line of the
    // same font.
    EXPECT_DOUBLE_EQ(emoji, line + 6);
    struct Case {
        const char* name;
        QString text;
        unsigned lines;
        double space;
        double height;
    };
    // A line count of 0 means no limit, and a limit above the real number counts the real lines,
    // so 9 for two lines gives two. The space of 4 is added once for two text lines. With an emoji
    // line between them neither gap adds anything, which leaves two text lines plus the emoji
    // size.
    const QList<Case> cases = {
        {"one text line", QStringLiteral("a"), 0, 4, line},
        {"two text lines take the space", QStringLiteral("a\nb"), 0, 4, 2 * line + 4},
        {"an emoji line takes no space", QStringLiteral("a\n[微笑]\nb"), 0, 4, 2 * line + emoji},
        {"first line only", QStringLiteral("a\nb\nc"), 1, 4, line},
        {"more lines than there are", QStringLiteral("a\nb"), 9, 3, 2 * line + 3},
        {"nothing", QStringLiteral("\n"), 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(GXEmojiLabel::heightWithString(c.text, font, 200, c.lines, c.space), c.height);
    }
    const QSizeF one = GXEmojiLabel::sizeWithString(QStringLiteral("ab"), font, 200);
    EXPECT_DOUBLE_EQ(one.width(), pf::Font::widthOfText(QStringLiteral("ab"), font));
    // As soon as there is a second line the size takes the full width offered, however short the
    // lines are; a single line takes its own width and no line takes none.
    EXPECT_DOUBLE_EQ(GXEmojiLabel::sizeWithString(QStringLiteral("a\nb"), font, 200).width(), 200);
    EXPECT_DOUBLE_EQ(GXEmojiLabel::sizeWithString(QStringLiteral("\n"), font, 200).width(), 0);

    GXEmojiLabel label(QRectF(0, 0, 200, 100));
    label.setFont(font);
    label.setLineSpace(2);
    label.setText(QStringLiteral("a\nb\nc"));
    // Here too 0 stands for all lines: three lines with two gaps of 2. Asking for two lines leaves
    // one gap.
    EXPECT_DOUBLE_EQ(label.heightForLine(0), 3 * line + 4);
    EXPECT_DOUBLE_EQ(label.heightForLine(2), 2 * line + 2);
}

// Builds a fresh label for each call, 200 wide, so that the height and the text decide what is
// cut. Alignment 0 is left, 1 centred and 2 right.
QList<GXEmojiLabel::DrawOp> opsFor(double height, const QString& text, int alignment = 0) {
    GXEmojiLabel label(QRectF(0, 0, 200, height));
    label.setFont(labelFont());
    label.setTextColor(Qt::black);
    label.setConstrainWidth(200);
    label.setTextAlignment(alignment);
    label.setText(text);
    return label.drawOps();
}

TEST(GXEmojiLabelTest, CutsTheDrawingWithAnEllipsis) {
    const double line = pf::Font::lineHeight(labelFont());
    const QString three = QStringLiteral("first line\nsecond line\nthird line");
    // Less than 10 points under the second line: it ends in "...".
    auto ops = opsFor(2 * line + 5, three);
    // Five points are left below the second line, so the third gets no operation and the second is
    // shortened to make room for the dots.
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops[0].text, QStringLiteral("first line"));
    EXPECT_TRUE(ops[1].text.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(ops[1].text.startsWith(QStringLiteral("second")));
    // 10 points or more: the third line's place shows "..." at its start.
    ops = opsFor(2 * line + 12, three);
    ASSERT_EQ(ops.size(), 3);
    EXPECT_EQ(ops[1].text, QStringLiteral("second line"));
    const auto dots = ops[2];
    EXPECT_EQ(dots.text, QStringLiteral("..."));
    EXPECT_DOUBLE_EQ(dots.rect.x(), 0);
    // When a line is taller than 12 points the second value is the smaller one: the dots move up
    // until they end at the label's bottom edge instead of hanging below it.
    EXPECT_DOUBLE_EQ(dots.rect.y(), std::min(2 * line, 2 * line + 12 - line));
    // Everything fits: no "...".
    ops = opsFor(3 * line, three);
    ASSERT_EQ(ops.size(), 3);
    for (const auto& op : ops) EXPECT_FALSE(op.text.contains(QStringLiteral("...")));
    // An emoji at the end of a cut line gives way to "...".
    ops = opsFor(GXEmojiLabel::emojiSizeForFont(labelFont()) + 2, QStringLiteral("a[微笑]\nb"));
    // The label is 2 points higher than the emoji line, so "b" does not fit. The operation that
    // would have drawn the picture becomes a text operation with the dots, after the "a".
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops[1].kind, GXEmojiLabel::DrawOp::Text);
    EXPECT_EQ(ops[1].text, QStringLiteral("..."));
    // Centred and right-aligned lines start where the alignment says.
    const double w = pf::Font::widthOfText(QStringLiteral("ab"), labelFont());
    // value(0) yields a default operation if nothing was drawn, so a failure shows as a wrong
    // number and not as a crash.
    EXPECT_DOUBLE_EQ(opsFor(100, QStringLiteral("ab"), 1).value(0).rect.x(), (200 - w) / 2);
    EXPECT_DOUBLE_EQ(opsFor(100, QStringLiteral("ab"), 2).value(0).rect.x(), 200 - w);
}

// Keeps what the label reports: for a mention the object stored on its button, not the visible
// name, and for a link its address.
class RecordingDelegate final : public GXEmojiDelegate {
public:
    void emojiLabelDidClickButton(GXEmojiLabel*, GXEmojiButton* button) override {
        mentions << button->object().toString();
    }
    void emojiLabelDidClickLink(GXEmojiLabel*, const QString& link) override { links << link; }
    QStringList mentions;
    QStringList links;
};

class TapRecordingView final : public pf::View {
public:
    using pf::View::View;
    int presses = 0;

protected:
    // The base class is not called and the event stays accepted, so a press that arrives here is
    // counted once and goes no further.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(GXEmojiLabelTest, ButtonsForMentionsAndLinksOthersPassThrough) {
    TapRecordingView behind(QRectF(0, 0, 320, 200));
    auto* label = new GXEmojiLabel(QRectF(0, 0, 300, 100));
    RecordingDelegate delegate;
    label->setFont(labelFont());
    label->setTextColor(Qt::black);
    label->setDetectLink(true);
    label->setIsATClickable(true);
    label->setDelegate(&delegate);
    behind.addSubview(label);
    // The name is given without the "@", which stays plain text in front of the button; the object
    // "u1" is what a tap must report.
    label->setArrOjbects({{QStringLiteral("小明"), QStringLiteral("u1")}});
    label->setText(QStringLiteral("hello @小明 see http://a.cn"));
    label->layoutIfNeeded();
    ASSERT_EQ(label->mentionButtons().size(), 1);
    ASSERT_EQ(label->linkButtons().size(), 1);
    GXEmojiButton* mention = label->mentionButtons().first();
    EXPECT_TRUE(mention->needUnderLine());
    EXPECT_EQ(mention->titleColor(), QColor(0x68, 0x9f, 0x8b));
    // Fires the button's action directly, so this part does not depend on where the layout placed
    // the button.
    mention->sendActions(pf::Control::TouchUpInside);
    label->linkButtons().first()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(delegate.mentions, QStringList{QStringLiteral("u1")});
    EXPECT_EQ(delegate.links, QStringList{QStringLiteral("http://a.cn")});

    // A tap on plain text reaches the view behind the label.
    const QPointF plain(3, 5);
    QMouseEvent press(QEvent::MouseButtonPress, plain, label->mapToGlobal(plain), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    // The event was sent to the label itself, so a count of one means that the label let it go on
    // to its superview.
    EXPECT_EQ(behind.presses, 1);

    // A new text replaces the buttons; mentions that are not clickable take no taps.
    label->setIsATClickable(false);
    label->setText(QStringLiteral("@小明"));
    label->layoutIfNeeded();
    ASSERT_EQ(label->mentionButtons().size(), 1);
    // The mention still gets a button, for its place and colour, but without the underline and
    // closed to touches. The link button of the former text must be gone.
    EXPECT_FALSE(label->mentionButtons().first()->needUnderLine());
    EXPECT_FALSE(label->mentionButtons().first()->isUserInteractionEnabled());
    EXPECT_TRUE(label->linkButtons().isEmpty());
}

TEST(GXEmojiLabelTest, DrawsEmojiPictures) {
    pf::View host(QRectF(0, 0, 200, 40));
    auto* label = new GXEmojiLabel(QRectF(0, 0, 200, 40));
    label->setFont(labelFont());
    label->setTextColor(Qt::black);
    host.addSubview(label);
    label->setText(QStringLiteral("[微笑][扣鼻]"));
    const QImage picture = pf::Render::toImage(label);
    // Two known codes and no other text: if the pictures were not found or not drawn, the image
    // would be blank.
    EXPECT_FALSE(pf::Render::isBlank(picture));
    EXPECT_EQ(GXEmojiLabel::expressionArray().last().code, QStringLiteral("[扣鼻]"));
    EXPECT_GE(GXEmojiLabel::expressionArray().size(), 30);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
