// Service-access endpoints of the community service: requests that need a signed-in session
// answer a refused session ("status" 0) until the client carries the "idSession" cookie of a
// login, so a demo run shows the automatic re-login and the replay of the first request.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"

#include <QJsonArray>
#include <QJsonObject>

namespace peers {
namespace {

bool signedIn(const HttpTestServer::Request& request) {
    return !demo::sessionUser(request.cookie("idSession")).isEmpty();
}

HttpTestServer::Handler sessionChecked(HttpTestServer::Reply reply) {
    return [reply](const HttpTestServer::Request& request) {
        if (!signedIn(request)) return HttpTestServer::Reply::envelope(0, 0, "会话已失效，请重新登录");
        return reply;
    };
}

const DemoModule::Registration kAccess("service access", [](DemoPeers& peers) {
    peers.http.handle("POST", "/sid/kivHomeService/vid/hitBestEcom",
                      sessionChecked(HttpTestServer::Reply::ok()));
});

}  // namespace
}  // namespace peers
