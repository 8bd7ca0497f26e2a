// A normal run of the program, as a real process on a fresh home: its standard error holds no debug
// line of its own and no warning of a device read while closed; the environment's logging rules
// still bring the debug lines back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

// Runs the program until its first screen is written (it then quits); its standard error, each
// line "<type> <category>: <message>".
QStringList errorLines(const QString& home, const QString& loggingRules) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CAMPUS_NO_SOUND", "1");
    env.insert("CAMPUS_SCREENSHOT", home + "/first.png");
    env.insert("CAMPUS_SCREENSHOT_DELAY_MS", "2000");  // the main screen follows the splash at 1.5 s
    env.insert("QT_MESSAGE_PATTERN", "%{type} %{category}: %{message}");
    env.remove("CAMPUS_OPEN_SCREEN");
    env.remove("QT_LOGGING_CONF");
    if (loggingRules.isEmpty())
        env.remove("QT_LOGGING_RULES");
    else
        env.insert("QT_LOGGING_RULES", loggingRules);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CAMPUS_APP_EXE), {});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
}

TEST(QuietRun, DebugLinesOnlyWhenTheEnvironmentAsksAndNoClosedDeviceIsRead) {
    struct Case {
        const char* name;
        QString rules;  // QT_LOGGING_RULES (empty: unset)
        bool debugLines;
    };
    const Case cases[] = {
        {"a normal run", {}, false},
        {"debug lines asked for", QStringLiteral("campus.*.debug=true"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QStringList lines = errorLines(home.path(), c.rules);
        const QStringList debug = lines.filter(QRegularExpression("^debug campus\\."));
        EXPECT_EQ(!debug.isEmpty(), c.debugLines) << lines.join('\n').toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains("device not open")) << line.toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
