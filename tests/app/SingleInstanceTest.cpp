// One running program per home, with real processes of the program on temporary homes: a second
// launch on a home brings the running window to the front and ends; a launch on another home runs;
// a home whose program was killed is taken over by the next launch.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// The program's line once it holds its home and listens (printed right after the claim).
constexpr char kRunning[] = "No display: running on the offscreen platform";

class Launch {
public:
    // dataHome: the data folders' root (home/data when empty); tmp: the temporary folder (the
    // test's own when empty).
    explicit Launch(const QString& home, const QString& dataHome = {}, const QString& tmp = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", dataHome.isEmpty() ? home + "/data" : dataHome);
        if (!tmp.isEmpty()) env.insert("TMPDIR", tmp);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_CACHE_HOME", home + "/cache");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("CAMPUS_NO_SOUND", "1");
        env.remove("CAMPUS_SCREENSHOT");
        env.remove("CAMPUS_OPEN_SCREEN");
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.start(QStringLiteral(CAMPUS_APP_EXE), {});
    }
    ~Launch() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(10000);
        }
    }

    // Reads the output until it holds text (true) or the process ends or the time is up.
    bool waitForOutput(const QString& text, int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!_output.contains(text)) {
            if (_process.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
            _process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            _output += QString::fromLocal8Bit(_process.readAll());
        }
        return true;
    }
    // The exit code once it has ended by itself (-1 if it did not within the time).
    int waitForExit(int timeoutMs = 30000) {
        const bool ended = _process.waitForFinished(timeoutMs);
        _output += QString::fromLocal8Bit(_process.readAll());
        if (!ended || _process.exitStatus() != QProcess::NormalExit) return -1;
        return _process.exitCode();
    }
    bool running() const { return _process.state() == QProcess::Running; }
    void killHard() {
        _process.kill();
        _process.waitForFinished(10000);
    }
    std::string output() const { return _output.toStdString(); }

private:
    QProcess _process;
    QString _output;
};

TEST(SingleInstance, ASecondLaunchOnAHomeBringsTheFirstToTheFrontAndEnds) {
    QTemporaryDir home;
    QTemporaryDir otherHome;
    ASSERT_TRUE(home.isValid() && otherHome.isValid());

    Launch first(home.path());
    ASSERT_TRUE(first.waitForOutput(kRunning)) << first.output();

    Launch second(home.path());
    EXPECT_EQ(second.waitForExit(), 0) << second.output();
    EXPECT_NE(second.output().find("brought to the front"), std::string::npos) << second.output();
    EXPECT_TRUE(first.waitForOutput("a second launch on this home")) << first.output();
    EXPECT_TRUE(first.running());

    // Another home is another program.
    Launch elsewhere(otherHome.path());
    EXPECT_TRUE(elsewhere.waitForOutput(kRunning)) << elsewhere.output();
    EXPECT_TRUE(elsewhere.running());

    // A holder that died leaves its lock and socket behind: the next launch takes the home over.
    first.killHard();
    Launch after(home.path());
    EXPECT_TRUE(after.waitForOutput(kRunning)) << after.output();
    EXPECT_TRUE(after.running());
    Launch again(home.path());
    EXPECT_EQ(again.waitForExit(), 0) << again.output();
    EXPECT_TRUE(after.waitForOutput("a second launch on this home")) << after.output();
}

// Where the running program listens depends on its home alone: a launch with another temporary
// folder still finds it, whether its data folder's path is short or too long for a socket file.
TEST(SingleInstance, ASecondLaunchWithAnotherTemporaryFolderBringsTheFirstToTheFront) {
    struct Case {
        const char* name;
        int dataDepth;    // folders of 30 characters between the home and its data folders
        bool socketFile;  // whether the socket is a file beside the lock
    };
    const Case cases[] = {{"a short data folder", 0, true},
                          {"a data folder too long for a socket file", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QTemporaryDir firstTmp;
        QTemporaryDir secondTmp;
        ASSERT_TRUE(home.isValid() && firstTmp.isValid() && secondTmp.isValid());
        QString dataHome = home.path() + "/data";
        for (int i = 0; i < c.dataDepth; ++i) dataHome += "/" + QString(30, QLatin1Char('d'));

        Launch first(home.path(), dataHome, firstTmp.path());
        ASSERT_TRUE(first.waitForOutput(kRunning)) << first.output();
        Launch second(home.path(), dataHome, secondTmp.path());
        EXPECT_EQ(second.waitForExit(), 0) << second.output();
        EXPECT_NE(second.output().find("brought to the front"), std::string::npos) << second.output();
        EXPECT_TRUE(first.waitForOutput("a second launch on this home")) << first.output();
        EXPECT_TRUE(first.running());
        QDirIterator locks(dataHome, {"instance.lock"}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(locks.hasNext());
        EXPECT_EQ(QFileInfo(QFileInfo(locks.next()).dir().filePath("instance.sock")).exists(), c.socketFile);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
