// A file the client replaces whole, on a real disk that fills up (a small memory file system of the
// test's own): the old file stays whole, no temporary file is left beside it, and the failure says
// why in the system's words.
#include "platform/DurableFile.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::DurableFile;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Written in one part and in many (a download's), each larger than the room left: the disk takes
// some of it, then none. Failed before: a write the disk took in part said "Unknown error".
TEST(DurableFileFullDisk, AReplacementTheDiskCannotHoldKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir(testing_support::temporaryHome() + "/durable-full-XXXXXX");
    const QString folder = dir.path() + "/disk";
    ASSERT_TRUE(QDir().mkpath(folder));
    testing_support::SmallDisk disk(folder, 1);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk: " << disk.why();
    const QString path = folder + "/kept.bin";
    const QByteArray old(300 * 1024, 'o');
    ASSERT_TRUE(DurableFile::replace(path, old));
    ASSERT_TRUE(disk.fill(8 * 1024)) << disk.free() << " bytes left";

    const QByteArray next(100 * 1024, 'n');
    const struct {
        const char* name;
        int parts;
    } cases[] = {{"one part", 1}, {"in parts", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DurableFile::Writer writer(path);
        ASSERT_TRUE(writer.open());
        const qsizetype part = next.size() / c.parts;
        bool written = true;
        for (int i = 0; i < c.parts && written; ++i)
            written = writer.write(QByteArrayView(next).sliced(i * part, part));
        EXPECT_FALSE(written && writer.commit());
        EXPECT_TRUE(writer.errorString().contains("No space left on device"))
            << writer.errorString().toStdString();
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(QDir(folder).entryList({"kept.bin.*"}, QDir::Files), QStringList());
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
