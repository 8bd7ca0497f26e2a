#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Render.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
namespace CAMPUS_TEST_FILE {

// A price line: the price in red, the former price in grey struck through in blue, then the
// count sold in green, each in its own font.
const QString kPrice = QStringLiteral("¥ 11.00");
const QString kFormer = QStringLiteral("¥ 12.00");
const QString kSold = QStringLiteral("207人购买");
const QString kLine = kPrice + QStringLiteral("  ") + kFormer + QStringLiteral("  ") + kSold;

pf::Label::Run run(int start, int length, const QColor& color, const QFont& font) {
    pf::Label::Run r;
    r.start = start;
    r.length = length;
    r.color = color;
    r.font = font;
    r.hasFont = true;
    return r;
}

QList<pf::Label::Run> priceRuns() {
    const int formerAt = int(kPrice.size()) + 2;
    pf::Label::Run former = run(formerAt, int(kFormer.size()), Qt::gray, pf::Font::systemFont(12));
    former.strikeThrough = true;
    former.strikeThroughColor = Qt::blue;
    return {
        run(0, int(kPrice.size()), Qt::red, pf::Font::boldSystemFont(25)), former,
        run(formerAt + int(kFormer.size()) + 2, int(kSold.size()), Qt::green, pf::Font::boldSystemFont(10))};
}

// The longest row of pixels near the colour, and how many pixels near it there are.
struct Ink {
    int longestRow = 0;
    int pixels = 0;
};
Ink inkOf(const QImage& image, const QColor& color) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        int row = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool near = qAbs(c.red() - color.red()) < 60 && qAbs(c.green() - color.green()) < 60 &&
                              qAbs(c.blue() - color.blue()) < 60;
            row = near ? row + 1 : 0;
            ink.longestRow = qMax(ink.longestRow, row);
            ink.pixels += near ? 1 : 0;
        }
    }
    return ink;
}

TEST(LabelTest, AOneLineLabelShrinksToItsMinimumScaleAndKeepsItsRuns) {
    const double natural = [] {
        pf::Label probe(QRectF(0, 0, 1000, 40));
        probe.setText(kLine);
        probe.setRuns(priceRuns());
        return probe.drawn().scale;
    }();
    ASSERT_EQ(natural, 1.0);

    struct Case {
        const char* name;
        double width;
        double minimumScale;
        double minimumFontSize;
        bool cut;
    };
    const Case cases[] = {
        {"fits after shrinking", 120, 0.4, 0, false},
        {"shrinks no further than the factor, then cuts", 120, 0.9, 0, true},
        {"a minimum font size sets the floor too", 120, 0, 16, true},
        {"a label that may not shrink cuts", 120, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::View root(QRectF(0, 0, c.width, 30));
        root.setBackgroundColor(Qt::white);
        auto* label = new pf::Label(QRectF(0, 0, c.width, 30));
        label->setBackgroundColor(Qt::transparent);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(c.minimumScale);
        label->setMinimumFontSize(c.minimumFontSize);
        label->setText(kLine);
        label->setRuns(priceRuns());
        root.addSubview(label);

        const pf::Label::Drawn drawn = label->drawn();
        const QImage image = pf::Render::toImage(&root);
        // The price keeps its red whether the line is shrunk or cut.
        EXPECT_GT(inkOf(image, Qt::red).pixels, 20);
        if (!c.cut) {
            EXPECT_EQ(drawn.text, kLine);
            EXPECT_LT(drawn.scale, 1.0);
            EXPECT_GE(drawn.scale, c.minimumScale);
            ASSERT_EQ(drawn.runs.size(), 3);
            EXPECT_TRUE(drawn.runs[1].strikeThrough);
            EXPECT_EQ(drawn.runs[2].length, kSold.size());
            // The strike line runs through the whole former price and the count shows in green.
            EXPECT_GT(inkOf(image, Qt::blue).longestRow, 30);
            EXPECT_GT(inkOf(image, Qt::green).pixels, 10);
            continue;
        }
        const double floor = c.minimumScale > 0 ? c.minimumScale : c.minimumFontSize > 0 ? 16.0 / 17.0 : 1.0;
        EXPECT_NEAR(drawn.scale, floor, 0.01);
        ASSERT_TRUE(drawn.text.endsWith(QChar(0x2026))) << drawn.text.toStdString();
        EXPECT_TRUE(kLine.startsWith(drawn.text.chopped(1)));
        ASSERT_FALSE(drawn.runs.isEmpty());
        EXPECT_EQ(drawn.runs.first().color, QColor(Qt::red));
        // The runs end with the "…", which takes the style of the character before it.
        EXPECT_EQ(drawn.runs.last().start + drawn.runs.last().length, drawn.text.size());
    }
}

TEST(LabelTest, ACutLastLineOfAWrappedLabelKeepsItsRuns) {
    pf::View root(QRectF(0, 0, 100, 44));
    root.setBackgroundColor(Qt::white);
    auto* label = new pf::Label(QRectF(0, 0, 100, 44));
    label->setBackgroundColor(Qt::transparent);
    label->setNumberOfLines(2);
    label->setFont(pf::Font::systemFont(14));
    const QString text = QStringLiteral("第一行文字很长很长很长第二行文字也很长很长很长很长很长很长");
    label->setText(text);
    pf::Label::Run red;
    red.start = 0;
    red.length = int(text.size());
    red.color = Qt::red;
    label->setRuns({red});
    root.addSubview(label);

    const pf::Label::Drawn drawn = label->drawn();
    EXPECT_TRUE(drawn.text.endsWith(QChar(0x2026)));
    ASSERT_EQ(drawn.runs.size(), 3);  // one per line and the "…" in the style before it
    for (const pf::Label::Run& r : drawn.runs) EXPECT_EQ(r.color, QColor(Qt::red));
    EXPECT_EQ(drawn.runs.last().start + drawn.runs.last().length, drawn.text.size());
    // Both lines are red: the cut line is not redrawn in the label's black.
    const QImage image = pf::Render::toImage(&root);
    EXPECT_GT(inkOf(image.copy(0, 44, 200, 44), Qt::red).pixels, 30);
    EXPECT_LT(inkOf(image, Qt::black).pixels, 5);
}

TEST(LabelTest, ARunInALargerFontMakesTheLineTaller) {
    const QString head = QStringLiteral("订单号 : ");
    const QString number = QStringLiteral("201412140001");
    pf::Label label;
    label.setFont(pf::Font::systemFont(13));
    label.setText(head + number);
    const QSizeF plain = label.sizeThatFits({});
    label.setRuns({run(int(head.size()), int(number.size()), Qt::red, pf::Font::systemFont(18))});
    const QSizeF sized = label.sizeThatFits({});
    EXPECT_GE(sized.height(), std::ceil(pf::Font::lineHeight(pf::Font::systemFont(18))));
    EXPECT_GT(sized.height(), plain.height());
    EXPECT_GT(sized.width(), plain.width());
}

TEST(LabelTest, ALabelSizedToItsTextDrawsAllOfItOnItsMeasuredLines) {
    // A label sized by sizeToFit (one line) or by sizeThatFits within a width (wrapped) draws the
    // same pixels as the same label with room to spare: the reference is as wide (one line: much
    // wider, the line starting at the same place) and 100 points taller, so its lines stand exactly
    // 50 points lower, and it draws nothing beyond the sized label's width.
    const QString chinese = QStringLiteral("评论");
    const QString latin = QStringLiteral("Comments");
    const QString mixed =
        QStringLiteral("本周六凌晨 2:00 至 4:00 系统维护，期间部分功能暂停使用，敬请谅解。");
    const struct {
        const char* name;
        QString text;
        QFont font;
        int lines;     // 1: sizeToFit; 0 or more: sizeThatFits within `width`
        double width;  // for wrapped labels
        pf::LineBreakMode mode;
    } cases[] = {
        {"Chinese, bold 11", chinese, pf::Font::boldSystemFont(11), 1, 0, pf::LineBreakMode::TruncateTail},
        {"Chinese, 14", chinese, pf::Font::systemFont(14), 1, 0, pf::LineBreakMode::TruncateTail},
        {"Chinese, bold 17", QStringLiteral("正序查看"), pf::Font::boldSystemFont(17), 1, 0,
         pf::LineBreakMode::TruncateMiddle},
        {"Latin, 11", latin, pf::Font::systemFont(11), 1, 0, pf::LineBreakMode::TruncateTail},
        {"Latin, bold 14", latin, pf::Font::boldSystemFont(14), 1, 0, pf::LineBreakMode::TruncateTail},
        {"Latin, 17", latin, pf::Font::systemFont(17), 1, 0, pf::LineBreakMode::TruncateTail},
        {"mixed, bold 11", QStringLiteral("评论(12)"), pf::Font::boldSystemFont(11), 1, 0,
         pf::LineBreakMode::TruncateTail},
        {"mixed, 14, wrapped by characters", mixed, pf::Font::systemFont(14), 0, 230,
         pf::LineBreakMode::CharWrap},
        {"mixed, bold 17, wrapped by words", mixed, pf::Font::boldSystemFont(17), 0, 150,
         pf::LineBreakMode::WordWrap},
        {"Latin, 11, two lines at most", QStringLiteral("Weekend maintenance from two to four"),
         pf::Font::systemFont(11), 2, 120, pf::LineBreakMode::TruncateTail},
    };
    const auto picture = [](const QString& text, const QFont& font, int lines, pf::LineBreakMode mode,
                            const QSizeF& size) {
        pf::View root(QRectF(QPointF(), size));
        root.setBackgroundColor(Qt::white);
        auto* label = new pf::Label(QRectF(QPointF(), size), &root);
        label->setBackgroundColor(Qt::transparent);
        label->setFont(font);
        label->setNumberOfLines(lines);
        label->setLineBreakMode(mode);
        label->setText(text);
        return std::make_pair(pf::Render::toImage(&root), label->drawn().text);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Label label;
        label.setFont(c.font);
        label.setNumberOfLines(c.lines);
        label.setLineBreakMode(c.mode);
        label.setText(c.text);
        if (c.lines == 1)
            label.sizeToFit();
        else
            label.setFrame(QRectF(QPointF(), label.sizeThatFits(QSizeF(c.width, 0))));
        const QSizeF sized = label.frame().size();
        ASSERT_GT(sized.width(), 0);

        const auto [image, drawnText] = picture(c.text, c.font, c.lines, c.mode, sized);
        EXPECT_EQ(drawnText, label.drawn().text);
        const QSizeF roomy(c.lines == 1 ? sized.width() + 200 : sized.width(), sized.height() + 100);
        const auto [reference, referenceText] = picture(c.text, c.font, c.lines, c.mode, roomy);
        // Every line the roomy label shows, and no more: the sized label draws them all uncut.
        if (c.lines == 1) {
            EXPECT_EQ(drawnText, c.text);
        }
        EXPECT_EQ(drawnText, referenceText);
        EXPECT_FALSE(drawnText.contains(QChar(0x2026))) << drawnText.toStdString();
        const QImage beside =
            reference.copy(image.width(), 0, reference.width() - image.width(), reference.height());
        EXPECT_EQ(inkOf(beside, Qt::black).pixels, 0) << "the text runs past the measured width";
        EXPECT_EQ(image, reference.copy(0, 100, image.width(), image.height()))
            << "the sized label draws other pixels than the same text with room to spare";
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
