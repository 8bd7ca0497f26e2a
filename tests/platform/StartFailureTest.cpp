// What keeps the program from starting, said in its window: the student reads the title and the
// reason over the window, and the button or closing the window ends the program with the start's
// failure code.
#include "platform/AlertView.h"
#include "platform/StartFailure.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(StartFailureTest, TheWindowSaysWhyAndItsButtonOrItsCloseEndsTheProgram) {
    struct Case {
        const char* name;
        bool closeWindow;  // ends by closing the window, else by the button
    };
    const Case cases[] = {{"the button", false}, {"closing the window", true}};
    const QString reason = QStringLiteral("no modules campus_sound in /opt/campus/lib/campus");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::StartFailure failure(reason);
        failure.show();
        pf::Window* window = failure.window();
        ASSERT_TRUE(window && window->isVisible());
        ASSERT_TRUE(failure.alert());
        EXPECT_TRUE(failure.message().contains(reason));

        // What the student reads: the visible labels inside the window.
        QStringList texts;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
            if (label->isVisibleTo(window) && window->rect().contains(place)) texts << label->text();
        }
        EXPECT_EQ(texts, (QStringList{pf::StartFailure::title(), failure.message()}));
        QPushButton* end = nullptr;
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == pf::StartFailure::endButtonTitle() && button->isVisibleTo(window))
                end = button;
        ASSERT_TRUE(end);

        QTimer::singleShot(0, window, [&] {
            if (c.closeWindow)
                window->close();
            else
                end->click();
        });
        // A guard against a failure that never ends, not a wait.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        guard.start(30000);
        EXPECT_EQ(QCoreApplication::exec(), pf::StartFailure::kExitCode);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
