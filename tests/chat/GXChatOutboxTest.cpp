/*
 * Drives a chat outbox whose session has no stream, so a send can only end as failed, and reads
 * the result back from a real store in a temporary directory. The outbox records a state in the
 * message's row at once and the final one only after the event loop has turned, so the tests look
 * at the row before and after a spin. Text sends, resends, upload results and sends left over from
 * an earlier run go through the same rows. The conversation saved in the setup owns the messages.
 */
#include "chat/GXChatOutbox.h"

#include "QuietChatHost.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

class GXChatOutboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
        conversation = store->newChatter();
        conversation->f_id = "u1";
        conversation->f_receiverId = "me";
        store->saveChatter(*conversation);
    }
    // Stores a message of type "3" already in the given upload state, as an earlier run would have
    // left it. The insert fills in the row id, by which the tests find the message again.
    ChatMsg media(int state) {
        ChatMsg m;
        m.chatter = conversation->rowId;
        m.m_msgType = "3";
        m.m_senderId = "me";
        m.m_needUpload = state;
        EXPECT_TRUE(store->insertMessage(m));
        return m;
    }
    testing_support::ManualClock clock;
    QTemporaryDir dir;
    QuietChatHost shell;
    std::unique_ptr<GXChatStore> store;
    std::shared_ptr<Chatter> conversation;
};

TEST_F(GXChatOutboxTest, ATextWhoseSessionCannotStartEndsFailedAndRetryable) {
    GXXMPPChatSession session(&shell);  // no stream: nothing can be sent
    GXChatOutbox outbox(store.get(), &session, "me");
    const ChatMsg sent = outbox.sendText(conversation, "hello");
    // The row holds the sending state before the event loop turns; the failure is written during
    // the spin that follows.
    EXPECT_EQ(store->message(sent.rowId)->m_needUpload, ChatMsg::kTextSending);
    testing_support::spin();
    EXPECT_EQ(store->message(sent.rowId)->m_needUpload, ChatMsg::kSendFailed);
    EXPECT_EQ(store->latestMessage(*conversation)->m_msgContent, "hello");
    // A resend goes through the same steps and fails visibly again.
    outbox.resend(sent.rowId);
    EXPECT_EQ(store->message(sent.rowId)->m_needUpload, ChatMsg::kTextSending);
    testing_support::spin();
    EXPECT_EQ(store->message(sent.rowId)->m_needUpload, ChatMsg::kSendFailed);
}

TEST_F(GXChatOutboxTest, UploadEndingsAndInterruptedSends) {
    GXXMPPChatSession session(&shell);
    // These rows must be stored before the outbox is made, because its construction is what fails
    // the interrupted ones.
    const ChatMsg noPath = media(ChatMsg::kUploading);
    const ChatMsg failed = media(ChatMsg::kUploading);
    const ChatMsg interrupted = media(ChatMsg::kUploaded);
    const ChatMsg typing = media(ChatMsg::kTextSending);
    // Made after a run that ended mid-send: those sends are failed, not left sending.
    GXChatOutbox outbox(store.get(), &session, "me");
    EXPECT_EQ(store->message(interrupted.rowId)->m_needUpload, ChatMsg::kSendFailed);
    EXPECT_EQ(store->message(typing.rowId)->m_needUpload, ChatMsg::kSendFailed);

    struct Row {
        const char* name;
        qint64 row;
        QString path;
        bool uploadFailed;
        int state;
    };
    const Row rows[] = {
        {"reply without a file path", noPath.rowId, "", false, ChatMsg::kUploadFailed},
        {"blank file path", noPath.rowId, "  ", false, ChatMsg::kUploadFailed},
        {"upload request failed", failed.rowId, "", true, ChatMsg::kUploadFailed},
    };
    // The second row starts from the failed state the first one left, so a blank path must not
    // bring the message back.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.uploadFailed) {
            outbox.mediaUploadFailed(row.row);
        } else {
            outbox.mediaUploaded(row.row, row.path);
        }
        testing_support::spin();
        EXPECT_EQ(store->message(row.row)->m_needUpload, row.state);
    }
    // With a path the body goes out (and, with no session, fails as a send, retryable).
    outbox.mediaUploaded(noPath.rowId, "/fs/chat/v1.aac");
    // The message stood at upload failed until now: a later path is still taken, kept in m_fid,
    // and moves it to uploaded before the send is tried.
    EXPECT_EQ(store->message(noPath.rowId)->m_fid, "/fs/chat/v1.aac");
    EXPECT_EQ(store->message(noPath.rowId)->m_needUpload, ChatMsg::kUploaded);
    testing_support::spin();
    EXPECT_EQ(store->message(noPath.rowId)->m_needUpload, ChatMsg::kSendFailed);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
