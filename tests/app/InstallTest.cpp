// `cmake --install` into a temporary prefix: the desktop entry and the AppStream metainfo pass
// their validators, the icons are there at every size, and the program started from the prefix
// finds its resources there and shows its first screen.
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

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir();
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

    static inline QTemporaryDir* prefix_ = nullptr;
    static inline QString* installOutput_ = nullptr;
    static inline int installExit_ = -1;
};

TEST_F(InstallTest, DesktopEntryMetainfoAndIconsAreInPlaceAndValid) {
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

    for (int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_GT(distinctColours(icon), 2);
    }
}

TEST_F(InstallTest, TheInstalledProgramFindsItsResourcesAndShowsItsFirstScreen) {
    const QString program = installed(QStringLiteral("bin/campus"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    ASSERT_TRUE(QFileInfo(installed("share/campus/resources/configurations.json")).isFile());
    ASSERT_TRUE(QFileInfo(installed("share/campus/resources/images/app_icon.png")).isFile());
    // The modules the program loads on first use, where it looks for them (../lib/campus).
    for (const char* module : {"lib/campus/campus_sound.so", "lib/campus/campus_chat_stream.so"})
        EXPECT_TRUE(QFileInfo(installed(module)).isFile()) << module;

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString shot = home.filePath("first-screen.png");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CAMPUS_NO_SOUND", "1");
    env.remove("CAMPUS_RESOURCES");
    env.insert("CAMPUS_SCREENSHOT", shot);
    env.insert("CAMPUS_SCREENSHOT_DELAY_MS", "2500");
    // No peers run here: the fresh home's first screen does not need them.
    const ProcessRun app = run(program, {}, env, 60000);
    ASSERT_EQ(app.exitCode, 0) << app.output.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << app.output.toStdString();
    EXPECT_GT(distinctColours(image), 8);
}

}  // namespace
