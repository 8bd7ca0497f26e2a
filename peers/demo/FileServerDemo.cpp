// The file server: downloads under "/fs/" from the peers' data folder.
#include "demo/DemoModule.h"

#include <QDir>
#include <QFile>

namespace peers {
namespace {

const DemoModule::Registration kFileServer("file server", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs";
    QDir().mkpath(folder + "/sys-message");
    QFile readme(folder + "/sys-message/1");
    if (readme.open(QIODevice::WriteOnly)) readme.write("campus demo file\n");
    peers.http.serveFiles("/fs/", folder);
});

}  // namespace
}  // namespace peers
