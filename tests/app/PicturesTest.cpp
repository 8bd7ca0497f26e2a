// Every picture the sources ask for is one the application finds: the names written out in
// src/ (the picture families' names, and any name handed to a picture look-up) and the names the
// kit and the screens build from a pattern ("com_list_%1_%2", "expression_%1", ...), looked up as
// the screens look them up (the build draws them from resources/images/manifest.txt).
#include "kit/UIImageExtend.h"
#include "platform/Image.h"
#include "platform/Screen.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {
namespace CAMPUS_TEST_FILE {

const QString kSource = QStringLiteral(CAMPUS_SOURCE_DIR);

// The first part of the picture names of the application ("com_bt_a1_normal", "circle_ic_boy").
const QRegularExpression kFamilyName(
    QStringLiteral("^(com|circle|choiceness|dynamic|expression|friend|friends|user|users|login|logon|find|"
                   "public|serve|blank)"
                   "_[\\p{L}\\p{N}_\\-\\[\\]%]*(\\.png|\\.jpg)?$"));
// Any picture-like name handed straight to a look-up ("Default", "unline", "blueArrow.png").
const QRegularExpression kPictureShape(
    QStringLiteral("^[A-Za-z][\\p{L}\\p{N}_\\-\\[\\]%@]*(\\.png|\\.jpg)?$"));
const QRegularExpression kLookUp(QStringLiteral(
    "(Image::named|namedWithoutCache|imageNamedWithNoCache|imageWithName|barImage|circleImage)\\("));
const QRegularExpression kLiteral(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));

// Strings of the picture families that are no picture names.
const QSet<QString> kNotPictures = {};

struct Found {
    QString name;
    QString where;   // file:line
    QString lookUp;  // the look-up it is handed to, when the scan saw one
};

// Picture names kept in named constants (`constexpr char kPicLoading[] = "com_bg_loding.png";`),
// so that a look-up given the constant is checked with the constant's value.
const QRegularExpression kConstant(QStringLiteral("constexpr\\s+char\\s+(k\\w+)\\[\\]\\s*=\\s*\"([^\"]*)\""));
const QRegularExpression kIdentifier(QStringLiteral("\\b(k[A-Z]\\w*)\\b"));

QMap<QString, QString> constantsInSources(const QStringList& texts) {
    QMap<QString, QString> constants;
    for (const QString& text : texts)
        for (auto it = kConstant.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            constants.insert(m.captured(1), m.captured(2));
        }
    return constants;
}

// A name resolved the way the application resolves it through that look-up (the kit's look-ups
// add suffixes and read past the cache); the plain look-ups go through the platform's.
pf::Image resolved(const QString& name, const QString& lookUp) {
    if (lookUp == QLatin1String("imageWithName")) return UIImageExtend::imageWithName(name);
    if (lookUp == QLatin1String("imageNamedWithNoCache")) return UIImageExtend::imageNamedWithNoCache(name);
    return pf::Image::namedWithoutCache(name);
}

QStringList emojiNames() {
    QFile file(kSource + QStringLiteral("/resources/KeybordExpression.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    QStringList names;
    const QJsonArray rows = doc.isArray() ? doc.array() : doc.object().begin()->toArray();
    for (const QJsonValue& row : rows) {
        const QJsonObject o = row.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString v = it.value().toString();
            if (v.startsWith(QLatin1Char('[')) && v.endsWith(QLatin1Char(']'))) names << v;
        }
    }
    names.removeDuplicates();
    return names;
}

QStringList cross(const QString& pattern, const QStringList& first, const QStringList& second = {}) {
    QStringList out;
    for (const QString& a : first) {
        if (second.isEmpty()) {
            out << pattern.arg(a);
        } else {
            for (const QString& b : second) out << pattern.arg(a, b);
        }
    }
    return out;
}

// The values each name pattern of the sources takes. A new pattern needs its line here.
QMap<QString, QStringList> patternValues() {
    QStringList emoji = emojiNames();
    emoji << QStringLiteral("[扣鼻]");
    const QStringList states = {QStringLiteral("normal"), QStringLiteral("pressed")};
    QStringList buttons;
    for (const char* style : {"a1", "a2", "a3", "b1", "b2"})
        for (const QString& s : states)
            buttons << QStringLiteral("com_bt_%1_%2").arg(QLatin1String(style), s);
    return {
        // The kit's grouped rows and dialog buttons (a base name and a state).
        {QStringLiteral("com_list_%1_%2"),
         cross(QStringLiteral("com_list_%1_%2"), {"single", "up", "middle", "down"}, {"normal", "select"})},
        {QStringLiteral("com_bt_%1_"), buttons},
        {QStringLiteral("expression_%1"), cross(QStringLiteral("expression_%1"), emoji)},
        {QStringLiteral("com_bt_horn_2_%1"), cross(QStringLiteral("com_bt_horn_2_%1"), {"0", "1", "2", "3"})},
        {QStringLiteral("circle_bt_manage_%1_normal"),
         cross(QStringLiteral("circle_bt_manage_%1_normal"), {"up", "middle", "down"})},
        {QStringLiteral("circle_bt_manage_%1_select"),
         cross(QStringLiteral("circle_bt_manage_%1_select"), {"up", "middle", "down"})},
        {QStringLiteral("user_icbg_%1_normal"),
         cross(QStringLiteral("user_icbg_%1_normal"), {"left", "right"})},
        {QStringLiteral("user_icbg_%1_select"),
         cross(QStringLiteral("user_icbg_%1_select"), {"left", "right"})},
        {QStringLiteral("choiceness_ic_top%1"),
         cross(QStringLiteral("choiceness_ic_top%1"), {"1", "2", "3"})},
        {QStringLiteral("img_%1"), cross(QStringLiteral("img_%1"), {"1", "2", "3"})},
    };
}

// The text inside the parentheses that open at `open` (the index just after "("), up to the
// first comma of that level (the picture name is the first argument).
QString argumentAt(const QString& text, qsizetype open) {
    int depth = 1;
    bool inString = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == QLatin1Char('\\')) {
                ++i;
            } else if (c == QLatin1Char('"')) {
                inString = false;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inString = true;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if ((c == QLatin1Char(')') && --depth == 0) || (c == QLatin1Char(',') && depth == 1)) {
            return text.mid(open, i - open);
        }
    }
    return {};
}

QList<Found> namesInSources() {
    QList<Found> found;
    QMap<QString, QString> sources;  // path -> text
    QDirIterator files(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) sources.insert(path, QString::fromUtf8(file.readAll()));
    }
    const QMap<QString, QString> constants = constantsInSources(sources.values());
    for (auto source = sources.cbegin(); source != sources.cend(); ++source) {
        const QString& path = source.key();
        const QString& text = source.value();
        const QString rel = path.mid(kSource.size() + 1);
        auto lineOf = [&](qsizetype at) {
            return rel + QLatin1Char(':') + QString::number(text.left(at).count('\n') + 1);
        };
        // Names of the picture families anywhere (tables, constants, arguments).
        for (auto it = kLiteral.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (kFamilyName.match(m.captured(1)).hasMatch())
                found.append({m.captured(1), lineOf(m.capturedStart()), {}});
        }
        // Any name given straight to a look-up; a name put together with "+" is a pattern of the
        // table above, and the values handed to ".arg(" are no names.
        for (auto it = kLookUp.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString lookUp = m.captured(1);
            QString argument = argumentAt(text, m.capturedEnd());
            const qsizetype arg = argument.indexOf(QLatin1String(".arg("));
            if (arg >= 0) argument.truncate(arg);
            if (argument.contains(QLatin1String("+ \""))) continue;
            for (auto lit = kLiteral.globalMatch(argument); lit.hasNext();) {
                const QString name = lit.next().captured(1);
                if (kPictureShape.match(name).hasMatch())
                    found.append({name, lineOf(m.capturedStart()), lookUp});
            }
            for (auto id = kIdentifier.globalMatch(argument); id.hasNext();) {
                const QString name = constants.value(id.next().captured(1));
                if (kPictureShape.match(name).hasMatch())
                    found.append({name, lineOf(m.capturedStart()), lookUp});
            }
        }
    }
    return found;
}

QString bare(QString name) {
    if (name.endsWith(QLatin1String(".png"))) name.chop(4);
    if (name.endsWith(QLatin1String("@2x"))) name.chop(3);
    return name;
}

TEST(Pictures, EveryNameTheSourcesAskForIsDrawn) {
    pf::Image::clearCache();
    const QList<Found> found = namesInSources();
    ASSERT_GT(found.size(), 300) << "the scan of " << kSource.toStdString() << "/src found too few names";
    const QMap<QString, QStringList> patterns = patternValues();
    ASSERT_GT(patterns.value(QStringLiteral("expression_%1")).size(), 20) << "the emoji table was not read";

    // (look-up, name) -> first place asking for it; names handed to the kit's look-ups are kept as
    // written, the kit adds its suffixes to them.
    QMap<QPair<QString, QString>, QString> wanted;
    auto want = [&wanted](const QString& lookUp, const QString& name, const QString& where) {
        const bool kit =
            lookUp == QLatin1String("imageWithName") || lookUp == QLatin1String("imageNamedWithNoCache");
        const QPair<QString, QString> key(kit ? lookUp : QString(), kit ? name : bare(name));
        if (!wanted.contains(key)) wanted.insert(key, where);
    };
    QStringList unknownPatterns;
    for (const Found& f : found) {
        if (kNotPictures.contains(f.name)) continue;
        if (f.name.contains(QLatin1Char('%'))) {
            const QString pattern = bare(f.name);
            if (!patterns.contains(pattern)) {
                unknownPatterns << pattern + QStringLiteral(" (") + f.where + QLatin1Char(')');
                continue;
            }
            for (const QString& name : patterns.value(pattern)) want(QString(), name, f.where);
            continue;
        }
        want(f.lookUp, f.name, f.where);
    }
    EXPECT_TRUE(unknownPatterns.isEmpty()) << "name patterns without their values in patternValues(): "
                                           << unknownPatterns.join(QStringLiteral(", ")).toStdString();

    // The tall screen the application runs on, where the kit looks for "-568" pictures first.
    ASSERT_EQ(pf::Screen::mainScreen().bounds().height(), 568);
    QStringList missing;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        if (resolved(it.key().second, it.key().first).isNull())
            missing << it.key().second + QStringLiteral(" (") + it.value() +
                           (it.key().first.isEmpty() ? QString() : QStringLiteral(", ") + it.key().first) +
                           ')';
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " pictures are asked for but not drawn (add them to "
                                   << "resources/images/manifest.txt):\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
}

// The pictures come from the build, not from a copy in the source tree: every name of the
// manifest is found, drawn at both scales.
TEST(Pictures, EveryManifestLineIsDrawnAtBothScales) {
    QFile manifest(kSource + QStringLiteral("/resources/images/manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList folders = pf::Image::pictureFolders();
    ASSERT_FALSE(folders.isEmpty());
    QStringList notDrawn;
    int lines = 0;
    for (const QString& raw : QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        ++lines;
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        if (name.endsWith(QLatin1String(".jpg"))) {
            if (pf::Image::namedWithoutCache(name).isNull()) notDrawn << name;
            continue;
        }
        const pf::Image twice = pf::Image::namedWithoutCache(name);
        if (twice.isNull() || twice.scale() != 2.0) notDrawn << name;
    }
    EXPECT_GT(lines, 300);
    EXPECT_TRUE(notDrawn.isEmpty()) << notDrawn.join(QLatin1Char(' ')).toStdString();
}

// The activity, live-event and state pictures are icons and shapes, not a Chinese character on a
// coloured square: their lines draw an icon-font glyph or a plain shape.
TEST(Pictures, ActivityAndLivePicturesAreGlyphs) {
    QFile manifest(kSource + QStringLiteral("/resources/images/manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> looks;
    for (const QString& raw : QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.simplified();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            looks.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 2, 2));
    }
    const char* const names[] = {"user_ic_official",
                                 "circle_ic_location",
                                 "activity_bt_all_normal",
                                 "activity_bt_all_preesed",
                                 "com_bt_tab_join_normal",
                                 "com_bt_tab_join_selected",
                                 "com_bt_tab_join_no",
                                 "com_bt_tab_quit_normal",
                                 "com_bt_tab_quit_selected",
                                 "com_bt_tab_positive_no",
                                 "com_bt_tab_inverted_no",
                                 "live_time_ic_clock",
                                 "live_time_ic_prompt",
                                 "live_time_ic_beinprogress",
                                 "mainapp_ic_post_popup_normal",
                                 "mainapp_ic_post_popup_pressed",
                                 "live_shake_rock_left",
                                 "live_shake_rock_right",
                                 "live_shake_ic_rock",
                                 "user_subscript_no_list",
                                 "user_subscript_doing_list",
                                 "user_subscript_done_list",
                                 "user_subscript_begining_list",
                                 "dynamic_ic_dorm",
                                 "blank_screen_bg"};
    static const QRegularExpression drawn(QStringLiteral("^(icon:|tab:)\\w+$|^shape$"));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(looks.contains(QLatin1String(name)));
        EXPECT_TRUE(drawn.match(looks.value(QLatin1String(name))).hasMatch())
            << "drawn as " << looks.value(QLatin1String(name)).toStdString();
    }
}

// Boxes that are stretched between caps (the search box, the text boxes drawn on it) repeat their
// middle columns: anything drawn there becomes a streak across the field, so the middle is plain.
TEST(Pictures, StretchedBoxesHaveAPlainMiddle) {
    struct Box {
        const char* name;
        double left, right;  // cap insets in points, as the screens stretch it
    };
    const Box boxes[] = {{"com_searchbox_1", 23, 23}, {"com_searchbox_1", 17, 17}};
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        const pf::Image image = pf::Image::namedWithoutCache(QString::fromLatin1(box.name));
        ASSERT_FALSE(image.isNull());
        const QImage pixels = image.pixels().convertToFormat(QImage::Format_ARGB32);
        const int from = int(std::ceil(box.left * image.scale()));
        const int to = pixels.width() - int(std::ceil(box.right * image.scale()));
        ASSERT_LT(from, to);
        int uneven = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = from + 1; x < to; ++x) uneven += pixels.pixel(x, y) != pixels.pixel(from, y);
        EXPECT_EQ(uneven, 0) << "pixels of the stretched middle that differ from its first column";
    }
}

namespace {

// The drawing tool on a small manifest of both line forms: glyphs in their colour, rounded
// shapes with clear corners, a head's silhouette, no grey frame; a bad line fails with its number.
TEST(PicturesTool, DrawsBothLineFormsAndNamesABadLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile manifest(dir.filePath("manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Text));
    manifest.write(
        "# a comment\n"
        "back 44x44 icon:arrow_back 00a0e9\n"
        "button 30x30 shape ff8a00 r=8\n"
        "head 40x40 person ffffff 7fb2e5 r=round\n"
        "plain_bt_normal 30 30 4cd964\n"
        "search_btn 40 27 00a0e9 ⌕\n");
    manifest.close();
    QProcess tool;
    tool.start(QStringLiteral(PLACEHOLDER_IMAGES_EXE), {manifest.fileName(), dir.filePath("out")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    auto load = [&](const char* name) {
        return QImage(dir.filePath(QStringLiteral("out/%1@2x.png").arg(name)));
    };
    auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) && qAlpha(image.pixel(x, y)) == 255)
                    ++n;
        return n;
    };
    const QImage back = load("back");
    ASSERT_EQ(back.size(), QSize(88, 88));
    EXPECT_GT(count(back, 0x00a0e9), 100);   // the arrow's strokes
    EXPECT_EQ(qAlpha(back.pixel(2, 2)), 0);  // on a clear ground
    const QImage button = load("button");
    EXPECT_EQ(qAlpha(button.pixel(0, 0)), 0);  // rounded corner
    EXPECT_EQ(button.pixel(30, 30), qRgb(0xff, 0x8a, 0x00));
    const QImage head = load("head");
    EXPECT_EQ(head.pixel(40, 70) & 0xffffff, 0xffffffu);  // shoulders in the lower middle
    EXPECT_EQ(head.pixel(40, 4) & 0xffffff, 0x7fb2e5u);   // the ground above the head
    EXPECT_EQ(qAlpha(head.pixel(1, 1)), 0);
    // The first line form: a flat button without a frame, a symbol drawn as its glyph.
    const QImage plain = load("plain_bt_normal");
    EXPECT_EQ(plain.pixel(30, 1), plain.pixel(30, 30));
    const QImage search = load("search_btn");
    EXPECT_GT(count(search, 0xffffff), 50);

    ASSERT_TRUE(manifest.open(QIODevice::Append | QIODevice::Text));
    manifest.write("broken 10x10 icon:no_such_glyph_here 000000\n");
    // A name listed twice fails, whatever the second line draws: one look per name.
    manifest.write("button 30x30 shape ff8a00 r=8\n");
    manifest.close();
    tool.start(QStringLiteral(PLACEHOLDER_IMAGES_EXE), {manifest.fileName(), dir.filePath("out")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(errors.contains(":7: no glyph named no_such_glyph_here")) << errors.toStdString();
    EXPECT_TRUE(errors.contains(":8: button is listed before on line 3")) << errors.toStdString();
}

// The shake animation's rock pictures: a phone shaken to each side, flipped and turned by the tool.
TEST(PicturesTool, TurnsAndFlipsAGlyphAboutThePicturesCentre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile manifest(dir.filePath("manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Text));
    manifest.write(
        "upright 52x85 icon:phonelink_ring 000000 size=46\n"
        "to_left 52x85 icon:phonelink_ring 000000 size=46 turn=-18 flip=h\n"
        "to_right 52x85 icon:phonelink_ring 000000 size=46 turn=18\n");
    manifest.close();
    QProcess tool;
    tool.start(QStringLiteral(PLACEHOLDER_IMAGES_EXE), {manifest.fileName(), dir.filePath("out")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Where the ink is: the mean column of the opaque pixels in the rows [top, bottom).
    auto inkX = [&](const char* name, double top, double bottom) {
        const QImage image(dir.filePath(QStringLiteral("out/%1@2x.png").arg(name)));
        EXPECT_EQ(image.size(), QSize(104, 170));
        double sum = 0, n = 0;
        for (int y = int(top * image.height()); y < int(bottom * image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) sum += x, ++n;
        EXPECT_GT(n, 100) << name;
        return n > 0 ? sum / n - image.width() / 2.0 : 0.0;
    };
    // Upright, the phone's body is on the left of its ringing arcs; flipped, on the right.
    EXPECT_LT(inkX("upright", 0, 1), -2);
    EXPECT_GT(inkX("to_left", 0, 1), 2);
    EXPECT_LT(inkX("to_right", 0, 1), -2);
    // Turned clockwise, the top leans right of the bottom; turned back, left.
    EXPECT_GT(inkX("to_right", 0, 0.5) - inkX("to_right", 0.5, 1), 2);
    EXPECT_LT(inkX("to_left", 0, 0.5) - inkX("to_left", 0.5, 1), -2);
    EXPECT_NEAR(inkX("upright", 0, 0.5) - inkX("upright", 0.5, 1), 0, 2);

    ASSERT_TRUE(manifest.open(QIODevice::Append | QIODevice::Text));
    manifest.write("upside 10x10 icon:phonelink_ring 000000 flip=v\n");
    manifest.close();
    tool.start(QStringLiteral(PLACEHOLDER_IMAGES_EXE), {manifest.fileName(), dir.filePath("out")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).contains("bad option flip=v"));
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
