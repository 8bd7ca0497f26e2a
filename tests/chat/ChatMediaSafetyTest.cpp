// Media addresses in chat messages come from other people: the cache names made from them stay in
// the chat folder, and only web addresses are ever fetched.
#include "services/GXFileManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
namespace CAMPUS_TEST_FILE {

// Feeds awkward addresses to GXFileManager's chat path builder and downloader. The first test
// inspects the path that comes back without fetching anything; the second asks for a download,
// lets pending work run, then checks both the callback's result and the disk. Both create the
// folders first.
TEST(ChatMediaSafetyTest, CacheNamesFromMessageContentStayInTheChatFolder) {
    GXFileManager::createAllPath();
    // canonicalPath() is empty for a directory that does not exist, so without createAllPath() the
    // comparison below could match two empty strings.
    const QString folder = QDir(GXFileManager::pathForChat()).canonicalPath();
    const char* hostile[] = {"..",
                             ".",
                             "../../etc/passwd",
                             "http://h/x?filePath=../../..",
                             "http://h/x?filePath=/",
                             "http://h/%2e%2e",
                             "/",
                             "http://h/a/../../b"};
    for (const char* text : hostile) {
        SCOPED_TRACE(text);
        const QString path = GXFileManager::chatFilePathForURL(QUrl(QString::fromUtf8(text)));
        if (path.isEmpty()) continue;  // no usable name: nothing is cached
        const QFileInfo info(path);
        EXPECT_NE(info.fileName(), ".");
        EXPECT_NE(info.fileName(), "..");
        EXPECT_FALSE(info.fileName().isEmpty());
        // Resolving links and ".." on both sides compares real directories, not spellings.
        EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), folder);
    }
}

TEST(ChatMediaSafetyTest, OnlyWebAddressesAreFetched) {
    GXFileManager::createAllPath();
    for (const char* text :
         {"file:///etc/hostname", "ftp://127.0.0.1/a.jpg", "data:text/plain,hi", "gopher://x/y"}) {
        SCOPED_TRACE(text);
        bool called = false;
        // Starts non-empty so that an empty result can only have come from the callback.
        QString result = "unset";
        GXFileManager::downloadToCache(QUrl(QString::fromUtf8(text)), GXFileManager::Folder::Chat, nullptr,
                                       [&](const QString& path) {
                                           called = true;
                                           result = path;
                                       });
        // The callback captures this iteration's locals by reference, so it has to arrive before
        // the iteration ends.
        testing_support::spin();
        EXPECT_TRUE(called);
        EXPECT_TRUE(result.isEmpty());
        const QString cached = GXFileManager::chatFilePathForURL(QUrl(QString::fromUtf8(text)));
        if (!cached.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(cached));
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
