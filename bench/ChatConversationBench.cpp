// Opening a private conversation of 5,000 stored messages to its first painted frame, beside a
// plain QListView of the same 5,000 texts shown in the same run; prints the ratio (target ≤ 3).
// Offscreen, with its own temporary home; no server is needed.
#include "Benches.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include "BenchServices.h"
#include "FirstPaint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// Times a conversation screen from construction to first paint, next to a bare list view holding
// the same strings. Each benchmark function keeps its own stopwatch beside the library's timing
// and leaves its mean in a global; run() registers both, lets the library run them, then divides
// the two means. The chat side works on a seeded store placed in GXChatServices::shared() before
// the screen is made and taken out again before the store dies.
constexpr int kMessages = 5000;
double g_chatMs = 0;
double g_listMs = 0;

QStringList texts() {
    QStringList list;
    for (int i = 0; i < kMessages; ++i)
        list << QStringLiteral("第%1条消息：明天下午三点在图书馆二楼见，记得带上笔记。").arg(i);
    return list;
}

// The seeded store with its one partner. Members are destroyed in reverse order, so dir must stay
// first: the store goes before the folder that holds its file.
struct Conversation {
    QTemporaryDir dir;
    std::unique_ptr<GXChatStore> store;
    std::shared_ptr<Chatter> partner;
    Conversation() {
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
        partner = store->newChatter();
        partner->f_id = "u1";
        partner->f_name = "林小雨";
        partner->f_receiverId = "me";
        store->saveChatter(*partner);
        const QStringList all = texts();
        store->transaction([&] {
            for (int i = 0; i < kMessages; ++i) {
                ChatMsg m;
                m.chatter = partner->rowId;
                m.m_msgType = "1";
                m.m_msgContent = all[i];
                // One second apart: message 0 at 1767225600000, message 4999 at 1767230599000, so
                // time order is index order.
                m.m_msgTime = m.m_recvTime = 1767225600000LL + i * 1000;
                // Indexes 0, 3, 6 and so on are the user's own, 1,667 of the 5,000; the rest come
                // from the partner.
                m.m_senderId = i % 3 ? "u1" : "me";
                if (!store->insertMessage(m)) return false;
            }
            return true;
        });
    }
};

void BM_OpenConversationToFirstFrame(benchmark::State& state) {
    Conversation conversation;
    GXChatServices::shared().store = conversation.store.get();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        pf::Window window(QRectF(0, 0, 320, 568));
        auto* screen = new ChatingViewController();
        screen->setUser(conversation.partner);
        auto* nav = new pf::NavigationController(screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        bench::waitForFirstPaint(&window);
        total += timer.nsecsElapsed() / 1e6;
        // The mean uses total, already added to above, so the pause only keeps this teardown out
        // of the library's own figure.
        state.PauseTiming();
        window.setRootViewController(nullptr);
        delete nav;
        // No event loop runs between iterations, so objects waiting on deleteLater() are freed
        // here rather than during the next timed opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    g_chatMs = total / state.iterations();
    // conversation is destroyed on return; fresh services drop the raw pointer to its store first.
    GXChatServices::shared() = GXChatServices{};
}

// The strings are built once, outside the clock; the model, the view and its layout are inside it.
void BM_PlainListViewToFirstFrame(benchmark::State& state) {
    const QStringList all = texts();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QStringListModel model(all);
        QListView view;
        view.setModel(&model);
        view.resize(320, 568);
        view.scrollToBottom();
        view.show();
        bench::waitForFirstPaint(&view);
        total += timer.nsecsElapsed() / 1e6;
    }
    g_listMs = total / state.iterations();
}

// The benchmarks of this run, registered when it starts: the program holds the functions of every
// benchmark, and runs only the one it is asked for.
void registerBenchmarks() {
    benchmark::RegisterBenchmark("BM_OpenConversationToFirstFrame", BM_OpenConversationToFirstFrame)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PlainListViewToFirstFrame", BM_PlainListViewToFirstFrame)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

int run(int argc, char** argv) {
    const auto home = benchservices::privateHome();
    QApplication qtApp(argc, argv);
    // The same id as the partner's f_receiverId and the sender of every third message.
    pf::UserDefaults::standardUserDefaults().setObject("me", "username");
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A mean stays 0 when a benchmark filter left its function out; no ratio is printed then.
    if (g_chatMs > 0 && g_listMs > 0) {
        std::printf(
            "conversation of %d messages %.1f ms, plain list view %.1f ms: ratio %.2f (target <= 3)\n",
            kMessages, g_chatMs, g_listMs, g_chatMs / g_listMs);
    }
    return 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::chatScreenMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
