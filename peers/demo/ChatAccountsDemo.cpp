// Chat accounts of the demo people and the server users.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/ProsodyServer.h"

namespace peers {
namespace {

const DemoModule::Registration kChatAccounts("chat accounts", [](DemoPeers& peers) {
    for (const auto& account : demo::kStudents) peers.chat.addAccount(account.userCode, account.chatKey);
    for (const auto& account : demo::kServerUsers) peers.chat.addAccount(account.userCode, account.chatKey);
    peers.chat.addAccount(demo::kChatPartner.userCode, demo::kChatPartner.chatKey);
    peers.chat.addAccount(demo::kFeedbackUser.userCode, demo::kFeedbackUser.chatKey);
});

}  // namespace
}  // namespace peers
