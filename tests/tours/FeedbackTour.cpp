// 意见反馈 as a student meets it: from the start of the application, 我 → 设置 → 意见反馈, she writes
// and sends; her message shows sent, without the failed mark, and the feedback account's
// conversation keeps it (as the campus answers it to her). Failed before: the feedback account had
// no chat account, so the chat server bounced every message and each ended with the failed mark.
#include "TourSteps.h"

#include "chat/ChatMsg.h"
#include "chat/GXChatCell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {
namespace CAMPUS_TEST_FILE {

class FeedbackTour : public tour_steps::StepsTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }  // 小红
};

TEST_F(FeedbackTour, WhatSheWritesIsSentAndKept) {
    openSettings();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("意见反馈"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("意见反馈"))) << describe();
    ASSERT_TRUE(waitForScreen("ChatingViewController")) << describe();
    const QString words = QStringLiteral("图书馆的座位预约总是打不开");
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << describe();
    ASSERT_TRUE(driver().type(words));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << describe();
    const auto sentCell = [&]() -> GXChatCell* {
        for (pf::View* view : driver().findAll("GXChatCell"))
            if (auto* cell = qobject_cast<GXChatCell*>(view); cell && cell->msg().m_msgContent == words)
                return cell;
        return nullptr;
    };
    ASSERT_TRUE(driver().waitFor([&] { return sentCell() != nullptr; })) << describe();

    // The feedback account's conversation, as the campus answers it to her.
    QNetworkAccessManager network;
    const auto kept = [&] {
        const QJsonArray list =
            QJsonDocument::fromJson(testing_support::askTourPeers(
                                        network, "POST", QStringLiteral("/sid/imService/vid/chatRecords"),
                                        "10002", {{"codeUser", "101"}}))
                .object()
                .value("json")
                .toObject()
                .value("data")
                .toObject()
                .value("list")
                .toArray();
        for (const QJsonValue& entry : list)
            if (entry.toObject().value("codeSender").toString() == QLatin1String("10002") &&
                entry.toObject().value("content").toString() == words)
                return true;
        return false;
    };
    EXPECT_TRUE(driver().waitFor(kept, 10000)) << "the feedback account kept nothing of hers";
    // Sent: no failed mark (cell status 1) once the chat server has it.
    const auto status = [&] { return sentCell() ? sentCell()->cellStatus() : -1; };
    EXPECT_TRUE(driver().waitFor([&] { return status() == GXChatCell::Done; }, 10000))
        << "cell status " << status() << "; " << describe();
    driver().settle();
    EXPECT_NE(status(), int(GXChatCell::Failed)) << describe();
    if (GXChatCell* cell = sentCell()) EXPECT_EQ(cell->msg().m_needUpload, ChatMsg::kSent);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
