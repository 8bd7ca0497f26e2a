// `cmake --install` into a temporary prefix (with a space in its path): the desktop entry and the
// AppStream metainfo pass their validators, the entry starts the installed program by its full
// path, the licences are installed, the icons are there at every size, and the program started from
// the prefix finds its resources there and shows its first screen with the build and source trees
// out of its reach; without its pictures, resources or modules it says so in its window and ends.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr char kAppId[] = CAMPUS_APP_ID;

struct ProcessRun {
    int exitCode = -1;
    QString output;
};

ProcessRun run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {},
               int timeoutMs = 120000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProcessRun result;
    if (!process.waitForStarted(10000)) {
        result.output = program + ": " + process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = program + " did not finish";
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Distinct colours among a grid of samples: a blank or single-colour frame has one or two.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// The value of a key of the desktop entry's main group.
QString desktopValue(const QString& file, const QString& key) {
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    }
    return {};
}

// The program of an Exec value: the first argument, unquoted as the desktop entry's format says
// (the value's own escapes first, then the argument's quotes and backslashes).
QString execProgram(const QString& exec) {
    QString value;
    for (int i = 0; i < exec.size(); ++i) {
        if (exec.at(i) == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar next = exec.at(++i);
            value += next == QLatin1Char('s') ? QStringLiteral(" ") : QString(next);
        } else {
            value += exec.at(i);
        }
    }
    if (!value.startsWith(QLatin1Char('"'))) return value.section(QLatin1Char(' '), 0, 0);
    QString program;
    for (int i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('"')) return program;
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            program += value.at(++i);
        } else {
            program += c;
        }
    }
    return {};  // no closing quote
}

// A picture (when there is one) of an alert over an empty window: the window's corners dimmed to
// one grey, and the card across the middle holding dark text.
bool saysSoOverADimmedWindow(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb corner = image.pixel(4, 4);
    const int grey = qGray(corner);
    if (grey < 90 || grey > 200 || image.pixel(image.width() - 5, image.height() - 5) != corner) return false;
    int dark = 0;
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y) {
        for (int x = image.width() / 6; x < image.width() * 5 / 6; ++x) dark += qGray(image.pixel(x, y)) < 96;
    }
    return dark > 200;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A space in the prefix: the desktop entry's Exec has to quote the program's path.
        prefix_ = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/campus install-XXXXXX"));
        ASSERT_TRUE(prefix_->isValid());
        const ProcessRun install =
            run(QStringLiteral(CAMPUS_CMAKE),
                {"--install", QStringLiteral(CAMPUS_BUILD_DIR), "--prefix", prefix_->path()});
        installOutput_ = new QString(install.output);
        installExit_ = install.exitCode;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        delete installOutput_;
        prefix_ = nullptr;
        installOutput_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installExit_, 0) << installOutput_->toStdString(); }

    static QString installed(const QString& relative) { return prefix_->filePath(relative); }

    // The installed program in a fresh home of its own, offscreen, asked for a picture of its first
    // screen; through wrapper (a command that ends by running its last arguments) where given.
    static ProcessRun runInstalled(const QTemporaryDir& home, const QStringList& wrapper = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("CAMPUS_NO_SOUND", "1");
        env.remove("CAMPUS_RESOURCES");
        env.insert("CAMPUS_SCREENSHOT", home.filePath("first-screen.png"));
        env.insert("CAMPUS_SCREENSHOT_DELAY_MS", "2500");
        // A sanitizer build names suppression files in the source tree, which may be hidden from
        // the program: it reads copies in its home.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            QStringList options = env.value(name).split(QLatin1Char(':'), Qt::SkipEmptyParts);
            for (QString& option : options) {
                if (!option.startsWith(QLatin1String("suppressions="))) continue;
                const QString copy = home.filePath(QString::fromLatin1(name) + QStringLiteral(".supp"));
                QFile::copy(option.mid(int(qstrlen("suppressions="))), copy);
                option = QStringLiteral("suppressions=") + copy;
            }
            if (!options.isEmpty()) env.insert(name, options.join(QLatin1Char(':')));
        }
        const QString program = installed(QStringLiteral("bin/campus"));
        if (wrapper.isEmpty()) return run(program, {}, env, 60000);
        return run(wrapper.first(), wrapper.mid(1) + QStringList{program}, env, 60000);
    }

    static inline QTemporaryDir* prefix_ = nullptr;
    static inline QString* installOutput_ = nullptr;
    static inline int installExit_ = -1;
};

TEST_F(InstallTest, DesktopEntryMetainfoLicencesAndIconsAreInPlaceAndValid) {
    const QString desktop = installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
    const QString metainfo = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId));
    ASSERT_TRUE(QFileInfo(desktop).isFile());
    ASSERT_TRUE(QFileInfo(metainfo).isFile());

    const QString desktopValidate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString appstream = QStandardPaths::findExecutable("appstreamcli");
    ASSERT_FALSE(desktopValidate.isEmpty()) << "desktop-file-utils is not installed";
    ASSERT_FALSE(appstream.isEmpty()) << "appstream is not installed";
    const ProcessRun entry = run(desktopValidate, {desktop});
    EXPECT_EQ(entry.exitCode, 0) << entry.output.toStdString();
    EXPECT_FALSE(entry.output.contains("error")) << entry.output.toStdString();
    const ProcessRun meta = run(appstream, {"validate", "--no-net", metainfo});
    EXPECT_EQ(meta.exitCode, 0) << meta.output.toStdString();

    // The entry starts the installed program by its full path: a prefix's bin need not be on PATH.
    const QString exec = desktopValue(desktop, QStringLiteral("Exec"));
    const QString program = execProgram(exec);
    EXPECT_EQ(program, installed(QStringLiteral("bin/campus"))) << exec.toStdString();
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << exec.toStdString();

    // The licences: the program's in the metainfo and beside the documentation, with the icon
    // font's, whose glyphs the pictures and icons are drawn from.
    const QString meta_text = QString::fromUtf8(contents(metainfo));
    EXPECT_TRUE(meta_text.contains("<project_license>GPL-3.0-or-later</project_license>"));
    EXPECT_TRUE(meta_text.contains("<metadata_license>CC0-1.0</metadata_license>"));
    const QByteArray gpl = contents(installed(QStringLiteral("share/doc/campus/LICENSE")));
    EXPECT_TRUE(gpl.contains("GNU GENERAL PUBLIC LICENSE") && gpl.contains("Version 3, 29 June 2007"));
    EXPECT_EQ(gpl, contents(QStringLiteral(CAMPUS_SOURCE_DIR) + "/LICENSE"));
    const QByteArray apache = contents(installed(QStringLiteral("share/doc/campus/Apache-2.0.txt")));
    EXPECT_TRUE(apache.contains("Apache License") && apache.contains("Version 2.0, January 2004"));
    EXPECT_TRUE(contents(installed(QStringLiteral("share/doc/campus/NOTICE"))).contains("Apache-2.0.txt"));

    for (int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_GT(distinctColours(icon), 2);
    }
}

TEST_F(InstallTest, TheInstalledProgramFindsItsResourcesWithTheBuildOutOfReach) {
    const QString program = installed(QStringLiteral("bin/campus"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    ASSERT_TRUE(QFileInfo(installed("share/campus/resources/configurations.json")).isFile());
    ASSERT_TRUE(QFileInfo(installed("share/campus/resources/images/app_icon.png")).isFile());
    // The modules the program loads on first use, where it looks for them (../lib/campus).
    for (const char* module :
         {"lib/campus/campus_sound.so", "lib/campus/campus_chat_stream.so", "lib/campus/campus_cipher.so"})
        EXPECT_TRUE(QFileInfo(installed(module)).isFile()) << module;

    // The build and source trees are covered by empty folders in a mount namespace of the
    // program's own: what it shows comes from the prefix. Any user makes one inside a user
    // namespace of its own (unshare -r -m); root also can without one.
    const QString unshare = QStandardPaths::findExecutable("unshare");
    QStringList namespaces;
    for (const QStringList& options : {QStringList{"-r", "-m"}, QStringList{"--mount"}}) {
        if (!unshare.isEmpty() && run(unshare, options + QStringList{"true"}).exitCode == 0) {
            namespaces = options;
            break;
        }
    }
    if (namespaces.isEmpty())
        GTEST_SKIP()
            << testing_support::kSkipAllowedOnCi
            << "no mount namespace here (unshare -r -m, unshare --mount): the build cannot be hidden";
    const QStringList hidden{QStringLiteral(CAMPUS_BUILD_DIR), QStringLiteral(CAMPUS_SOURCE_DIR)};
    const QString script = QStringLiteral(
        "for d in \"$1\" \"$2\"; do mount -t tmpfs none \"$d\" || exit 97; done; shift 2; "
        "test -e \"$0\" && exit 98; exec \"$@\"");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ProcessRun app =
        runInstalled(home, QStringList{unshare} + namespaces +
                               QStringList{"--propagation", "private", "sh", "-c", script,
                                           QStringLiteral(CAMPUS_BUILD_DIR) + "/CampusBuildTree.ini",
                                           hidden.at(0), hidden.at(1)});
    ASSERT_NE(app.exitCode, 97) << "the build could not be hidden: " << app.output.toStdString();
    ASSERT_NE(app.exitCode, 98) << "the build is still in reach: " << app.output.toStdString();
    ASSERT_EQ(app.exitCode, 0) << app.output.toStdString();
    const QImage image(home.filePath("first-screen.png"));
    ASSERT_FALSE(image.isNull()) << app.output.toStdString();
    EXPECT_GT(distinctColours(image), 8);
}

// An installation that lost its pictures, its resources or its modules, or whose cipher module does
// not load, says so in its window and ends, though the build's own are right there: it never
// borrows them, nor runs without a part.
TEST_F(InstallTest, AnIncompleteInstallationSaysSoInItsWindowAndEnds) {
    struct Case {
        const char* moved;     // what the installation lacks
        const char* reported;  // what the program says
        // What stands in its place: nothing, a file that is no library, or a copy of a library.
        const char* standIn = nullptr;
        const char* standInLibrary = nullptr;
    };
    const Case cases[] = {
        {"share/campus/resources/images", "no pictures in"},
        {"share/campus/resources", "no resources"},
        {"lib/campus", "no modules campus_sound, campus_chat_stream, campus_cipher in"},
        {"lib/campus/campus_cipher.so", "module campus_cipher does not load", "not a library"},
        {"lib/campus/campus_cipher.so", "module campus_cipher does not load: it lacks campus_cipher_random",
         nullptr, CAMPUS_INCOMPLETE_CIPHER},
    };
    ASSERT_TRUE(QFileInfo(QStringLiteral(CAMPUS_BUILD_DIR) + "/resources/images/app_icon.png").isFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        const QString folder = installed(QString::fromUtf8(c.moved));
        const QString away = folder + QStringLiteral(".away");
        ASSERT_TRUE(QDir().rename(folder, away));
        if (c.standIn) {
            QFile standIn(folder);
            EXPECT_TRUE(standIn.open(QIODevice::WriteOnly));
            standIn.write(c.standIn);
        }
        if (c.standInLibrary) {
            EXPECT_TRUE(QFile::copy(QString::fromUtf8(c.standInLibrary), folder));
        }
        QTemporaryDir home;
        const ProcessRun app = runInstalled(home);
        if (c.standIn || c.standInLibrary) {
            EXPECT_TRUE(QFile::remove(folder));
        }
        EXPECT_TRUE(QDir().rename(away, folder));
        EXPECT_EQ(app.exitCode, 2) << app.output.toStdString();
        EXPECT_TRUE(app.output.contains(QString::fromUtf8(c.reported))) << app.output.toStdString();
        // The window it showed: the alert's card with its text over the dimmed, empty window.
        EXPECT_TRUE(saysSoOverADimmedWindow(QImage(home.filePath("first-screen.png"))))
            << app.output.toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
