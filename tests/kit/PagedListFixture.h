/*
 * Runs a GXPagedList of ints against a key window, with a loader that answers nothing by itself.
 * Each load the list asks for is kept in calls as its cursor and completion, and the rows or
 * failure reach the list once a test hands them to answer(). make() starts over with a new list,
 * so one test can go through several shapes in turn. It needs SetUp to have run, because it
 * searches the window for toasts.
 */
#pragma once

// The paged list on the test clock with a loader that holds its answers until the test gives them:
// the fixture of the paging tests and of the tests of the list on its screen.
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXPagedList.h"
#include "kit/GXTipView.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/Window.h"
#include "services/ServiceFailure.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace paged_list_testing {

using Shape = GXPageCursor::Shape;
using List = GXPagedList<int>;
using Rows = QList<int>;

inline constexpr char kNetworkFail[] = "网络异常, 请稍后再试";
inline constexpr char kBlank[] = "还没有内容";
inline constexpr int kPageSize = 3;

// kRefused brings a text of its own, kTransport a 503 with an empty text, so tests can cover a
// failure that has words to show and one that has none.
inline const ServiceFailure kRefused = ServiceFailure::refused(QStringLiteral("系统繁忙"));
inline const ServiceFailure kTransport{ServiceFailure::Layer::HTTPStatus, 503, QString()};

inline const char* shapeName(Shape shape) {
    switch (shape) {
        case Shape::TimeStamp:
            return "time stamp";
        case Shape::PageNumber:
            return "page number";
        case Shape::Offset:
            return "offset";
        case Shape::Path:
            return "path";
    }
    return "";
}

class GXPagedListTest : public ::testing::Test {
public:
    // One held load. The cursor is a copy, so it still tells what was asked after the list has
    // moved on.
    struct Call {
        GXPageCursor cursor;
        List::Done done;
    };

    void SetUp() override {
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        GXActivity::resetForTesting();
    }
    // The list goes while the window and application still exist, and flush() carries out the
    // posted deletions before those two follow.
    void TearDown() override {
        list.reset();
        flush();
        GXActivity::resetForTesting();
        window.reset();
        app.reset();
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A list of int rows whose stamp is the number itself, its loader holding every call.
    void make(Shape shape, int pageSize = kPageSize, double height = 400) {
        list.reset();
        calls.clear();
        clearToasts();
        GXActivity::resetForTesting();
        list = std::make_unique<List>(QRectF(0, 0, 320, height), shape);
        list->setPageSize(pageSize);
        list->setBlankText(kBlank);
        // The row 7 has the stamp "7", so a test can read the expected cursor straight off its
        // rows.
        list->setStamp([](const int& row) { return QString::number(row); });
        list->setRowHeight(44);
        list->setCellMaker([](pf::TableView*, const int&, int) { return GXCell::blankCell(); });
        list->setLoader([this](const GXPageCursor& cursor, List::Done done) {
            calls.append({cursor, std::move(done)});
        });
    }
    // Answers the call `index` (the last one by default) with rows or a failure.
    void answer(const Rows& rows, const ServiceFailure& failure = {}, int index = -1) {
        // A failed ASSERT leaves answer() alone; the calling test carries on.
        ASSERT_FALSE(calls.isEmpty());
        // With three calls held, -1 picks index 2; an explicit index allows answers out of order.
        const int at = index < 0 ? int(calls.size()) - 1 : index;
        // The completion is copied out first: if the list loads again from inside it, the loader
        // appends to calls, which may move the stored elements. The entry also stays in calls, so
        // later indices do not shift.
        auto done = calls.at(at).done;
        done(rows, failure);
    }
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    void clearToasts() {
        for (pf::View* v : window->subviews()) {
            if (qobject_cast<GXTipView*>(v)) {
                v->removeFromSuperview();
                v->deleteLater();
            }
        }
        // deleteLater() only posts the deletion; without the flush the old tips would live on into
        // the next step.
        flush();
    }
    bool blankShown() const { return !list->labBlank()->isHidden(); }

    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<List> list;
    QList<Call> calls;
};

}  // namespace paged_list_testing
