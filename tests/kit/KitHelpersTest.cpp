// Colour, frame, label, bundle-image and date helpers.
#include "kit/GXThemeManager.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "kit/UILabelExtend.h"
#include "kit/UIScreenExtend.h"
#include "kit/UIViewFrame.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// Checks small static helpers for colours, view frames, labels, screen shape, bundle images and
// dates by comparing their results with literal values. Three kinds of shared state steer the
// outcome: the main screen's height, the resources path for images and the clock. The tests set
// the first two themselves and put them back at their end, while ManualClock fixes the present
// moment where a text depends on it. Date inputs come from local calendar values, and the helpers
// differ in whether they take seconds or milliseconds.
TEST(UIColorHexTest, ReadsSixHexDigits) {
    const QColor theme = UIColorHex::hexChangeFloat("00a0e9");
    EXPECT_EQ(theme, QColor(0, 160, 233));
    EXPECT_EQ(theme.alpha(), 255);
    // Three digits are not expanded as a shorthand: the result is an invalid colour.
    EXPECT_FALSE(UIColorHex::hexChangeFloat("abc").isValid());
    // Digits after the sixth are ignored, so the trailing 00 does not become an alpha of zero.
    EXPECT_EQ(UIColorHex::hexChangeFloat("ffffff00"), QColor(Qt::white));
    EXPECT_EQ(UIColorHex::hexChangeFloat("#00a0e9").red(), 0);  // a leading sign spoils red only
    EXPECT_EQ(GXThemeManager::themeColor(), theme);
    EXPECT_EQ(GXThemeManager::controllerBackgroundColor(), QColor(0xed, 0xed, 0xed));
}

TEST(UIViewFrameTest, SettersKeepTheOtherMembers) {
    pf::View v(QRectF(1, 2, 3, 4));
    UIViewFrame::setX(&v, 10);
    UIViewFrame::setY(&v, 20);
    UIViewFrame::setWidth(&v, 30);
    UIViewFrame::setHeight(&v, 40);
    // Starting from (1, 2, 3, 4), this holds only if each setter takes over the current frame and
    // replaces its own member alone.
    EXPECT_EQ(v.frame(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(UIViewFrame::x(&v) + UIViewFrame::y(&v) + UIViewFrame::width(&v) + UIViewFrame::height(&v),
              100);
}

TEST(UILabelExtendTest, FittingOnlyShrinks) {
    std::unique_ptr<pf::Label> label(UILabelExtend::labelFrame(QRectF(5, 6, 40, 20), 14, "ff0000"));
    EXPECT_EQ(label->textColor(), QColor(Qt::red));
    EXPECT_EQ(label->numberOfLines(), 1);
    label->setText("a text far wider than forty points");
    UILabelExtend::widthToFit(label.get());
    // The current width is the upper limit: text that needs more than 40 points leaves the frame
    // as it was. This case comes first, while the label still has its full width.
    EXPECT_EQ(label->frame(), QRectF(5, 6, 40, 20));
    label->setText("ab");
    UILabelExtend::widthToFit(label.get());
    EXPECT_LT(label->frame().width(), 40);
    EXPECT_GT(label->frame().width(), 0);
    label->setText(QString());
    UILabelExtend::widthToFit(label.get());
    EXPECT_EQ(label->frame().width(), 0);

    label->setNumberOfLines(0);
    label->setText("one two three four five six seven eight nine ten eleven twelve");
    QRectF rect(10, 36, 100, 35);
    // The rect works in both directions: its 35 points cap the height, and the fitted height is
    // written back. The label takes the whole rect, so the zero width left by the empty text above
    // has no effect on the wrapping.
    UILabelExtend::heightToFitWithFrame(label.get(), &rect);
    EXPECT_LE(rect.height(), 35);
    EXPECT_GT(rect.height(), 0);
    EXPECT_EQ(rect.topLeft(), QPointF(10, 36));
    EXPECT_EQ(label->frame(), rect);
}

TEST(UIScreenExtendTest, ScreenShapeByHeight) {
    auto& screen = pf::Screen::mainScreen();
    // The main screen is shared by the whole process, so its height is kept here and restored
    // after the loop.
    const double height = screen.bounds().height();
    for (auto [h, tall] : {std::pair{568.0, true}, std::pair{481.0, true}, std::pair{480.0, false}}) {
        screen.setHeight(h);
        // The border lies just above 480: 481 already counts as tall, 480 does not, and exactly
        // one of the two checks holds at each height.
        EXPECT_EQ(UIScreenExtend::isiPhone5Ratio(), tall) << h;
        EXPECT_EQ(UIScreenExtend::isiPhone4Ratio(), !tall) << h;
    }
    screen.setHeight(height);
}

TEST(UIImageExtendTest, NoCacheLookupPrefersRetinaThenPlain) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("images");
    QImage px(4, 4, QImage::Format_ARGB32);
    px.fill(Qt::red);
    px.save(dir.path() + "/images/both@2x.png");
    px.save(dir.path() + "/images/both.png");
    px.save(dir.path() + "/images/plain.png");
    pf::Image::setResourcesPath(dir.path());
    // Both files exist here, and the @2x one wins. Its scale of 2 is what tells them apart, since
    // their pixels are equal.
    EXPECT_EQ(UIImageExtend::imageNamedWithNoCache("both.png").scale(), 2);
    EXPECT_EQ(UIImageExtend::imageNamedWithNoCache("plain.png").scale(), 1);
    // A name without an extension finds the .png file. At scale 1 the 4 pixels are 4 points.
    EXPECT_EQ(UIImageExtend::imageNamedWithNoCache("plain").size(), QSizeF(4, 4));
    EXPECT_TRUE(UIImageExtend::imageNamedWithNoCache("missing").isNull());
    // Seen from the images folder this path leads back to the existing plain.png, so the null
    // result comes from the form of the name and not from an absent file.
    EXPECT_TRUE(UIImageExtend::imageNamedWithNoCache("../images/plain").isNull());
    // No folder of its own again: the build's pictures come first once more for the next tests.
    pf::Image::setResourcesPath(QString());
}

// Local wall-clock moments, so the cases hold in any time zone.
qint64 localMs(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toMSecsSinceEpoch();
}

TEST(NSDateExtendTest, RelativeTimeTexts) {
    // Ten minutes past midnight on New Year's Day puts a day border and a year border just behind
    // the present.
    testing_support::ManualClock clock(localMs(2024, 1, 1, 0, 10));
    struct Case {
        const char* what;
        double seconds;
        QString expected;
    } cases[] = {
        {"zero is nil", 0, QString()},
        {"five minutes ago", localMs(2024, 1, 1, 0, 5) / 1000.0, "今天00:05"},
        {"later today", localMs(2024, 1, 1, 23, 0) / 1000.0, "今天23:00"},
        {"this year", localMs(2024, 1, 2, 8, 30) / 1000.0, "01-02 08:30"},
        // The last day of 2023 falls in the first week of 2024: the calendar year is shown.
        {"yesterday, last year", localMs(2023, 12, 31, 23, 58) / 1000.0, "2023-12-31 23:58"},
        {"last year", localMs(2023, 1, 1, 0, 10) / 1000.0, "2023-01-01 00:10"},
    };
    // The calendar decides, not the elapsed time: 23:58 on 31 December is only 12 minutes back but
    // gets the full date, while 08:30 tomorrow gets month and day without the year.
    for (const auto& c : cases) EXPECT_EQ(NSDateExtend::relativeTimeString(c.seconds), c.expected) << c.what;
}

TEST(NSDateExtendTest, AgeTextsAndPatterns) {
    const QDateTime ref = QDateTime(QDate(2025, 6, 10), QTime(12, 0));
    const double r = ref.toMSecsSinceEpoch() / 1000.0;
    struct Case {
        QDateTime reference;
        double t;
        QString expected;
    } cases[] = {
        {ref, r - 299, "刚刚"},
        {ref, r - 3599, "59分钟前"},
        {ref, r - 7200, "10时00分"},
        {ref, r + 60, "2025年06月10日 12时01分"},
        // 2 minutes before midnight seen 3 minutes after it: another day.
        {QDateTime(QDate(2025, 1, 1), QTime(0, 3)), localMs(2024, 12, 31, 23, 58) / 1000.0,
         "2024年12月31日 23时58分"},
    };
    // The minutes are rounded down: 3599 seconds are 59.98 minutes and read 59. The last case is
    // exactly 300 seconds old, yet the change of day outranks the minute text.
    for (const auto& c : cases) EXPECT_EQ(NSDateExtend::spacingFormTime(c.reference, c.t), c.expected);

    // This value stays in milliseconds, as stringWithTimestamp expects, unlike the seconds passed
    // to the two age helpers.
    const double dec30 = localMs(2024, 12, 30, 9, 5);  // week 1 of 2025
    // In Unicode date patterns YYYY is the week-based year, which would give 2025 here; the helper
    // must print the calendar year.
    EXPECT_EQ(NSDateExtend::stringWithTimestamp(dec30, "YYYY-MM-dd HH:mm"), "2024-12-30 09:05");
    EXPECT_EQ(NSDateExtend::stringWithTimestamp(dec30, "yyyy年M月d日 'at' HH:mm"), "2024年12月30日 at 09:05");
    EXPECT_EQ(NSDateExtend::stringWithTimestamp(86400000.0, "yyyy-MM-dd HH:mm"),
              QDateTime::fromSecsSinceEpoch(86400).toLocalTime().toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(NSDateExtend::acquireWeekDayFromDate(QDateTime(QDate(2024, 12, 29), QTime(10, 0))),
              1);  // Sunday
    EXPECT_EQ(NSDateExtend::acquireWeekDayFromDate(QDateTime(QDate(2024, 12, 28), QTime(10, 0))), 7);
    // Only the time of day is dropped: noon becomes midnight of the same date.
    EXPECT_EQ(NSDateExtend::acquireTimeFromDate(ref), QDateTime(QDate(2025, 6, 10), QTime(0, 0)));
}

TEST(NSDateExtendTest, GMTAgeTextCountsFromNowShiftedToLocalWallClock) {
    testing_support::ManualClock clock;
    const QDateTime now = NSDateExtend::now();
    // Local wall-clock seconds of the present moment.
    const double local = now.toMSecsSinceEpoch() / 1000.0 + now.offsetFromUtc();
    const auto full = [](double t) {
        return QDateTime::fromMSecsSinceEpoch(qint64(t * 1000))
            .toLocalTime()
            .toString("yyyy年MM月dd日 HH时mm分");
    };
    // The argument is epoch seconds plus the UTC offset, for example 28800 more at UTC+8. The
    // present moment shifted this way must therefore have an age of zero.
    EXPECT_EQ(NSDateExtend::spacingFormGMTTime(local), "刚刚");
    EXPECT_EQ(NSDateExtend::spacingFormGMTTime(local - 299), "刚刚");
    EXPECT_EQ(NSDateExtend::spacingFormGMTTime(local - 600), "10分钟前");
    EXPECT_EQ(
        NSDateExtend::spacingFormGMTTime(local - 7200),
        QDateTime::fromMSecsSinceEpoch(qint64((local - 7200) * 1000)).toLocalTime().toString("HH时mm分"));
    EXPECT_EQ(NSDateExtend::spacingFormGMTTime(local - 2 * 86400), full(local - 2 * 86400));
    EXPECT_EQ(NSDateExtend::spacingFormGMTTime(local + 60), full(local + 60)) << "in the future";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
