// The push host: token registration and binding the token to a user.
#include "demo/DemoModule.h"

#include <QJsonObject>

namespace peers {
namespace {

const DemoModule::Registration kPush("push", [](DemoPeers& peers) {
    peers.http.reply("POST", "/plugins/pushApi/iphone_register",
                     HttpTestServer::Reply::json(QJsonObject{{"result", "I1001"}}));
    peers.http.reply("POST", "/pushbound/bound", HttpTestServer::Reply::ok());
});

}  // namespace
}  // namespace peers
