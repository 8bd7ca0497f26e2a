// The chat composer's word on a text before it is sent: what the campus keeps of a text (its table
// of message kinds bounds a text at 500 characters) is said to the student, and the text stays to be
// shortened; a text of blanks alone is not sent.
#include "ChatScreensFixture.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatConversation.h"
#include "chat/GXChatInputBar.h"
#include "platform/Button.h"
#include "platform/TextField.h"
#include "support/ScreenToasts.h"

#include <QMouseEvent>

#include <string_view>

namespace {
namespace CAMPUS_TEST_FILE {

// A finger's tap on the middle of a view where the window draws it, once nothing lies over it (the
// progress of the history's download).
void tap(pf::Window& window, pf::View* view) {
    const QPoint at = view->mapTo(&window, QPoint(view->width() / 2, view->height() / 2));
    QWidget* target = nullptr;
    ASSERT_TRUE(testing_support::spinUntil([&] {
        target = window.childAt(at);
        return target && (target == view || view->isAncestorOf(target));
    }));
    const QPoint local = target->mapFrom(&window, at);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &event);
    }
    testing_support::spin();
}

class ChatComposer : public ChatScreensFixture {};

// Failed before: a text of 501 characters, one of 20,000 and one of blanks were stored and
// sent, and nothing was said.
TEST_F(ChatComposer, ATextPastWhatTheCampusKeepsIsSaidSoBeforeSending) {
    // A conversation she cleared: no history to download.
    auto partner = conversation("u1", 0, kNow);
    partner->f_hasClearHistory = "1";
    ASSERT_TRUE(store->saveChatter(*partner));
    auto* screen = new ChatingViewController();
    screen->setUser(partner);
    screen->setFromChattingSection(true);
    nav->pushViewController(screen, false);
    screen->view();
    flush();
    const QString tooLong = "消息不能超过500字";
    const struct {
        const char* what;
        QString text;
        QStringList toasts;
        bool sent;
    } rows[] = {
        {"501 characters", QString(501, QChar(0x5b57)), {tooLong}, false},
        {"a page pasted", QString(20000, QChar(0x5b57)), {tooLong}, false},
        {"blanks alone", QString::fromUtf8("\u3000 \u200b"), {}, false},
        {"500 characters", QString(500, QChar(0x5b57)), {}, true},
        {"499 with an emoji beyond the basic plane",
         QString(499, QChar(0x5b57)) + QString::fromUtf8("\U0001F600"),
         {},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const qsizetype before = screen->conversation()->messages().size();
        screen->inputBar()->tfdInputbox()->typeForTesting(row.text);
        pf::Button* send = screen->inputBar()->btnSend();
        if (row.what == std::string_view("blanks alone")) {
            // Blanks give her no send button to tap, and return sends nothing either.
            EXPECT_FALSE(send->isEnabled() && send->isVisible());
            screen->inputBar()->textFieldShouldReturn(screen->inputBar()->tfdInputbox());
            testing_support::spin();
        } else {
            tap(*window, send);
        }
        EXPECT_EQ(testing_support::takeToasts(*window), row.toasts);
        EXPECT_EQ(screen->conversation()->messages().size() - before, row.sent ? 1 : 0);
        if (row.sent) {
            EXPECT_TRUE(store->privateHistory(*partner).last().m_msgContent == row.text);
            EXPECT_TRUE(screen->inputBar()->tfdInputbox()->text().isEmpty());
        } else {
            // What she wrote stays for her to shorten.
            EXPECT_TRUE(screen->inputBar()->tfdInputbox()->text() == row.text);
        }
        screen->inputBar()->clearChatInput();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
