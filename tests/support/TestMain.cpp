// Test main: headless Qt with a temporary home, so no test touches the real one.
#include "support/TestSupport.h"

#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/TestMode.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace testing_support {
namespace {
QString g_home;

// Where CI=true, a test that ends skipped fails, unless its skip says it is allowed there
// (TestSupport.h). Listeners hear a test's end in the reverse order of their adding, so this one,
// added after the printer, fails the test before the printer reports it.
class SkipsFailOnCi final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const ::testing::TestResult* result = info.result();
        if (!result->Skipped()) return;
        for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (!part.skipped()) continue;
            const std::string message = part.message();
            if (message.rfind(kSkipAllowedOnCi, 0) == 0) return;
            ADD_FAILURE() << "Skipped where CI=true, whose machine has every tool the tests use: " << message;
            return;
        }
    }
};
}  // namespace
QString temporaryHome() { return g_home; }
}  // namespace testing_support

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + "/campus-test-XXXXXX");
    const QString root = home.path();
    for (const char* sub : {"data", "config", "cache", "runtime"}) QDir(root).mkpath(sub);
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    testing_support::g_home = root;

    pf::TestMode::setOn(true);  // keychain on its file, nothing opened or played on the desktop
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the web engine's tests
    QApplication app(argc, argv);
    pf::Font::installApplicationFont();
    QCoreApplication::setOrganizationName("campus-test");
    QCoreApplication::setApplicationName("campus-test");
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new testing_support::SkipsFailOnCi);
    const int result = RUN_ALL_TESTS();
    pf::Dispatcher::drainBackground();
    return result;
}
