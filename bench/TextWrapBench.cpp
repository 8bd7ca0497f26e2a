// The emoji label's wrapping of one long paragraph beside Qt's own text layout of the same text,
// in one run: a chat text (an emoji code and a link at its start, then Chinese sentences, numbers
// and Latin words) of 1,000, 10,000 and 34,000 characters laid out in a chat bubble's width (185 points, the
// chat font), against a QTextLayout of the same text, font and width. Each size runs five times
// (or the runs given), the two sides alternating which goes first, each run a text of its own (no
// width remembered from the run before); thread CPU time, every run printed with its ratio. The
// wrapping is linear in the text's length when the ratio stays the same at every size: the line
// at the end prints the median ratios and whether the largest stays within 2x of the smallest.
// Pin the process to one core (taskset -c N) so both sides share it alike.
#include "Benches.h"
#include "chat/ChatMetrics.h"
#include "emoji/GXEmojiLabel.h"
#include "platform/Font.h"
#include "platform/TestMode.h"

#include <QApplication>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kSizes[] = {1000, 10000, 34000};
constexpr int kDefaultRuns = 5;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

QString paragraph(int length, int run) {
    QString text = QStringLiteral("[微笑]看这里 http://a.cn/p%1 ").arg(run);
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("今天第%1次去图书馆，天气很好，我们一起 read %2 pages，好吗？")
                    .arg(i + run * 100000)
                    .arg(i * 7 + run);
    return text.left(length);
}

// The label's lines of the text, as a chat bubble lays them out; the number of lines.
qsizetype wrapped(const QString& text, const QFont& font) {
    return GXEmojiLabel::componentsFromString(text, font, chat::kTextWidth, {}, true).size();
}

// Qt's layout of the same text in the same width; the number of lines.
qsizetype plainLayout(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(chat::kTextWidth);
    layout.endLayout();
    return layout.lineCount();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run(int argc, char** argv) {
    pf::TestMode::setOn(true);
    QApplication qtApp(argc, argv);
    pf::Font::installApplicationFont();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    const QFont font = pf::Font::systemFont(chat::kTextFontSize);
    // The font's first use (its engine, its glyphs) goes before the timings.
    wrapped(paragraph(500, -1), font);
    plainLayout(paragraph(500, -1), font);

    std::printf("one paragraph wrapped in %.0f points, font %.0f; thread CPU ms; %d runs a size\n",
                chat::kTextWidth, chat::kTextFontSize, runs);
    std::vector<double> medians;
    for (const int size : kSizes) {
        std::vector<double> ratios;
        for (int r = 0; r < runs; ++r) {
            const QString text = paragraph(size, r);
            double ours = 0, plain = 0;
            qsizetype ourLines = 0, plainLines = 0;
            for (int side = 0; side < 2; ++side) {
                const bool oursNow = (side == 0) == (r % 2 == 0);
                const double start = threadMs();
                if (oursNow)
                    ourLines = wrapped(text, font);
                else
                    plainLines = plainLayout(text, font);
                (oursNow ? ours : plain) = threadMs() - start;
            }
            ratios.push_back(ours / plain);
            std::printf(
                "%6d chars run %d: label %9.2f ms (%lld lines)  QTextLayout %8.2f ms (%lld lines)  "
                "ratio %6.2f\n",
                size, r + 1, ours, static_cast<long long>(ourLines), plain,
                static_cast<long long>(plainLines), ours / plain);
        }
        medians.push_back(median(ratios));
        std::printf("%6d chars: median ratio %.2f, best %.2f\n", size, medians.back(),
                    *std::min_element(ratios.begin(), ratios.end()));
    }
    const double low = *std::min_element(medians.begin(), medians.end());
    const double high = *std::max_element(medians.begin(), medians.end());
    std::printf(
        "median ratios %.2f / %.2f / %.2f at 1,000 / 10,000 / 34,000 chars: largest / smallest %.2f "
        "(target <= 2): %s\n",
        medians[0], medians[1], medians[2], high / low, high / low <= 2 ? "linear" : "NOT LINEAR");
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::textWrapMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
