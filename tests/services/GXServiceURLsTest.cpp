/*
 * Checks the service URL getters against a golden file of name=url lines, and again with a
 * configuration that names no hosts. The getters come from an included table of name and function
 * pairs. Each test creates an application context before calling a getter, so the URLs are built
 * while that context's settings are in place. The golden comparison works both ways: each getter's
 * value first, then the whole sequence of names.
 */
#include "services/GXBuildManager.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

struct Getter {
    const char* name;
    QString (*url)();
};

// Every endpoint getter, checked against the golden list of name=url lines.
const Getter kGetters[] = {
#include "ServiceURLsGetters.inc"
};

TEST(GXServiceURLs, EveryGetterMatchesTheGoldenList) {
    testing_support::ScopedApplicationContext context(
        QVariantMap{{"mainservicehost", QVariantMap{{"GXBuildServiceFormal", "http://main.test:8080"}}},
                    {"pushservicehost", QVariantMap{{"GXBuildServiceFormal", "https://push.test"}}},
                    {"snsservicehost", "http://sns.test"},
                    {"announceservicehost", QVariantMap{{"GXBuildServiceFormal", "http://announce.test/a"}}},
                    {"sharehost", "http://share.test"}});

    QFile golden(QStringLiteral(CAMPUS_SERVICES_TEST_DIR "/golden/service_urls.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> expected;
    QStringList order;
    for (const QString& line : QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const int eq = line.indexOf('=');
        // At least one character must stand before the first '='. Only that one splits the line,
        // so a URL may hold more of them in its query.
        ASSERT_GT(eq, 0) << line.toStdString();
        expected.insert(line.left(eq), line.mid(eq + 1));
        order << line.left(eq);
    }

    QStringList checked;
    for (const Getter& getter : kGetters) {
        SCOPED_TRACE(getter.name);
        ASSERT_TRUE(expected.contains(getter.name));
        EXPECT_EQ(getter.url(), expected.value(getter.name));
        checked << getter.name;
    }
    // Finds golden lines without a getter and names out of order, which the lookups above let
    // through.
    EXPECT_EQ(checked, order);
}

TEST(GXServiceURLs, EmptyConfigurationLeavesNoHost) {
    testing_support::ScopedApplicationContext context{QVariantMap{}};
    EXPECT_EQ(GXServiceURLs::snsLogin(), "/sns/login");
    EXPECT_EQ(GXServiceURLs::pushRegsitering(), "/plugins/pushApi/iphone_register?");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
