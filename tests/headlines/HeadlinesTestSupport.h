#pragma once

// Shared by the headlines tests: pictures as PNG bytes, and the community host on a local server
// (NoticesTest) with the file cache emptied between tests.
#include "kit/NoticesTestSupport.h"
#include "services/GXFileManager.h"
#include "support/TestSupport.h"

#include <QImage>

namespace headlines_test {

// A PNG of the given size filled with one colour.
inline QByteArray png(int width, int height, QColor colour = Qt::blue) {
    return testing_support::pngOfColour(width, height, colour);
}

inline peers::HttpTestServer::Reply pngReply(int width = 8, int height = 4, QColor colour = Qt::blue) {
    return peers::HttpTestServer::Reply::raw(png(width, height, colour), "image/png");
}

// Saves a picture of a screen when CAMPUS_SHOTS_DIR names a folder (for looking at, never kept).
inline void keepShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
    if (!folder.isEmpty()) shot.save(folder + "/" + name + ".png");
}

}  // namespace headlines_test

class HeadlinesServerTest : public NoticesTest {
protected:
    void SetUp() override {
        NoticesTest::SetUp();
        GXFileManager::clearFileCache();
        GXFileManager::createAllPath();
    }
};
