// A finger on a control or a row inside scroll views: a tap stays the control's, a drag becomes the
// scroll view's (the one that scrolls that way) and cancels the control's press. The finger is the
// window system's mouse, through the window as the desktop delivers it.
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ManualClock;

// The control events a button heard, in order.
QStringList* recordEvents(pf::Button* button) {
    auto* heard = new QStringList;
    QObject::connect(button, &QObject::destroyed, [heard] { delete heard; });
    const struct {
        pf::Control::Event event;
        const char* name;
    } names[] = {{pf::Control::TouchDown, "down"},
                 {pf::Control::TouchUpInside, "upInside"},
                 {pf::Control::TouchUpOutside, "upOutside"},
                 {pf::Control::TouchCancel, "cancel"}};
    for (const auto& n : names)
        button->addAction(n.event, [heard, name = n.name](pf::Control*) { heard->append(name); });
    return heard;
}

// A finger on a shown top-level view: press, moves one frame (16 ms) apart, release.
class Finger {
public:
    Finger(QWidget& window, ManualClock& clock) : _window(window), _clock(clock) {}
    void press(QPointF at) {
        QTest::mousePress(_window.windowHandle(), Qt::LeftButton, {}, at.toPoint());
        _at = at;
    }
    // Moves there in steps; the last step lands exactly on the point.
    void moveTo(QPointF to, int steps = 6) {
        const QPointF from = _at;
        for (int i = 1; i <= steps; ++i) {
            _clock.advance(16);
            _at = from + (to - from) * (double(i) / steps);
            QTest::mouseMove(_window.windowHandle(), _at.toPoint());
        }
    }
    void release() { QTest::mouseRelease(_window.windowHandle(), Qt::LeftButton, {}, _at.toPoint()); }
    void drag(QPointF from, QPointF to) {
        press(from);
        moveTo(to);
        release();
    }

private:
    QWidget& _window;
    ManualClock& _clock;
    QPointF _at;
};

// The home's layout: a page scrolling down holding a strip of three posters a page each (a button
// covers each), and a tile button below the strip.
class TouchHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        page->setContentSize(QSizeF(320, 2000));
        page->setAlwaysBounceVertical(true);
        strip->setPagingEnabled(true);
        strip->setBounces(false);
        strip->setContentSize(QSizeF(960, 200));
        for (int i = 0; i < 3; ++i) {
            auto* poster = new pf::Button(QRectF(320 * i, 0, 320, 200), strip);
            posters.push_back(recordEvents(poster));
        }
        tileEvents = recordEvents(tile);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    ManualClock clock;
    pf::View window{QRectF(0, 0, 320, 480)};
    pf::ScrollView* page = new pf::ScrollView(QRectF(0, 0, 320, 480), &window);
    pf::ScrollView* strip = new pf::ScrollView(QRectF(0, 0, 320, 200), page);
    pf::Button* tile = new pf::Button(QRectF(20, 300, 100, 80), page);
    std::vector<QStringList*> posters;
    QStringList* tileEvents = nullptr;
    Finger finger{window, clock};
};

TEST_F(TouchHandOverTest, ATapStaysTheControlsAndADragScrollsTheViewThatScrollsThatWay) {
    const QStringList tap{"down", "upInside"};
    const QStringList cancelled{"down", "cancel"};
    const struct {
        const char* name;
        QPointF from, to;
        QStringList tile, poster;   // what the tile and the first poster heard
        QPointF pageMid, stripMid;  // the offsets with the finger down at the end of its move
    } cases[] = {
        {"tap on the tile", {70, 340}, {70, 340}, tap, {}, {0, 0}, {0, 0}},
        {"a tap that trembles a little", {70, 340}, {71, 342}, tap, {}, {0, 0}, {0, 0}},
        {"drag up on the tile", {70, 360}, {70, 260}, cancelled, {}, {0, 100}, {0, 0}},
        {"tap on a poster", {160, 100}, {160, 100}, {}, tap, {0, 0}, {0, 0}},
        {"drag left on a poster", {260, 100}, {60, 100}, {}, cancelled, {0, 0}, {200, 0}},
        {"drag up on a poster", {160, 150}, {170, 30}, {}, cancelled, {0, 120}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->setContentOffset(QPointF());
        strip->setContentOffset(QPointF());
        tileEvents->clear();
        posters[0]->clear();
        finger.press(c.from);
        finger.moveTo(c.to);
        EXPECT_EQ(page->contentOffset(), c.pageMid);
        EXPECT_EQ(strip->contentOffset(), c.stripMid);
        EXPECT_EQ(page->isDragging(), c.pageMid != QPointF());
        EXPECT_EQ(strip->isDragging(), c.stripMid != QPointF());
        finger.release();
        clock.advance(pf::ScrollView::kSettleMs + 100);
        EXPECT_EQ(*tileEvents, c.tile);
        EXPECT_EQ(*posters[0], c.poster);
        EXPECT_FALSE(tile->isHighlighted());
        EXPECT_FALSE(page->isDragging());
        EXPECT_FALSE(strip->isDragging());
    }
}

TEST_F(TouchHandOverTest, AFlungStripOfPagesComesToRestOnTheNextPage) {
    // A quick swipe across the poster: the momentum would carry past the last page.
    finger.press({300, 100});
    finger.moveTo({20, 100}, 2);
    finger.release();
    clock.advance(pf::ScrollView::kSettleMs + 100);
    EXPECT_EQ(strip->contentOffset(), QPointF(320, 0));
    EXPECT_TRUE(posters[0]->contains("cancel"));
    // And back from there, one page again.
    finger.drag({20, 100}, {300, 100});
    clock.advance(pf::ScrollView::kSettleMs + 100);
    EXPECT_EQ(strip->contentOffset(), QPointF(0, 0));
    for (const QStringList* heard : posters)
        EXPECT_FALSE(heard->contains("upInside")) << heard->join(' ').toStdString();
}

TEST_F(TouchHandOverTest, ADragGoesOnWhenTheViewItBeganOnGoesAway) {
    finger.press({70, 360});
    finger.moveTo({70, 340});
    ASSERT_TRUE(page->isDragging());
    // The rows are made anew under the finger.
    tile->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finger.moveTo({70, 260});
    EXPECT_EQ(page->contentOffset(), QPointF(0, 100));
    finger.release();
    clock.advance(pf::ScrollView::kSettleMs + 100);
    EXPECT_FALSE(page->isDragging());
    // The next touch is a touch of its own: a tap on a poster is the poster's.
    page->setContentOffset(QPointF());
    finger.press({160, 100});
    finger.release();
    EXPECT_EQ(*posters[0], (QStringList{"down", "upInside"}));
}

// A text with a link over a row's button: the text takes touches only on its link, and every other
// touch on it is the row's, a tap and a drag alike.
TEST(TouchHandOverLabelTest, ATextOffItsLinkPassesTheTouchToWhatLiesBehind) {
    struct Text final : pf::View {
        Text(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {}
        pf::Button* link = new pf::Button(QRectF(10, 10, 60, 20), this);
        bool pointInside(const QPointF& point) const override { return link->frame().contains(point); }
    };
    ManualClock clock;
    pf::View window(QRectF(0, 0, 320, 480));
    auto* page = new pf::ScrollView(QRectF(0, 0, 320, 480), &window);
    page->setContentSize(QSizeF(320, 2000));
    auto* row = new pf::Button(QRectF(0, 100, 320, 100), page);
    auto* text = new Text(QRectF(10, 110, 300, 80), page);
    QStringList* rowHeard = recordEvents(row);
    QStringList* linkHeard = recordEvents(text->link);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Finger finger(window, clock);
    const QStringList tap{"down", "upInside"};
    const struct {
        const char* name;
        QPointF from, to;
        QStringList row, link;
        double pageY;  // with the finger still down
    } cases[] = {
        {"tap on the words", {200, 150}, {200, 150}, tap, {}, 0},
        {"tap on the link", {50, 130}, {50, 130}, {}, tap, 0},
        {"tap beside the text", {5, 150}, {5, 150}, tap, {}, 0},
        {"drag up from the words", {200, 170}, {200, 70}, {"down", "cancel"}, {}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->setContentOffset(QPointF());
        rowHeard->clear();
        linkHeard->clear();
        finger.press(c.from);
        finger.moveTo(c.to);
        EXPECT_EQ(page->contentOffset().y(), c.pageY);
        finger.release();
        clock.advance(pf::ScrollView::kSettleMs + 100);
        EXPECT_EQ(*rowHeard, c.row);
        EXPECT_EQ(*linkHeard, c.link);
        EXPECT_FALSE(row->isHighlighted());
    }
}

// Rows of 60 points, each with a button on its right; the table pages sideways with another.
struct Rows : pf::TableViewDataSource, pf::TableViewDelegate {
    std::vector<pf::IndexPath> selected;
    QStringList buttonEvents;
    int numberOfRows(pf::TableView*, int) override { return 50; }
    pf::TableViewCell* cellForRow(pf::TableView* tv, const pf::IndexPath&) override {
        auto* cell = tv->dequeueReusableCell("row");
        if (cell) return cell;
        cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, "row");
        auto* button = new pf::Button(QRectF(220, 10, 80, 40), cell->contentView());
        button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { buttonEvents << "upInside"; });
        button->addAction(pf::Control::TouchCancel, [this](pf::Control*) { buttonEvents << "cancel"; });
        return cell;
    }
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 60; }
    void didSelectRow(pf::TableView*, const pf::IndexPath& ip) override { selected.push_back(ip); }
};

TEST(TouchHandOverTableTest, ADragThatStartsOnARowScrollsAndSelectsNothing) {
    ManualClock clock;
    pf::View window(QRectF(0, 0, 320, 480));
    auto* pager = new pf::ScrollView(QRectF(0, 0, 320, 480), &window);
    pager->setPagingEnabled(true);
    pager->setContentSize(QSizeF(640, 480));
    auto* table = new pf::TableView(QRectF(0, 0, 320, 480), pf::TableView::Style::Plain, pager);
    Rows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Finger finger(window, clock);

    const struct {
        const char* name;
        QPointF from, to;
        double tableY, pagerX;  // offsets with the finger still down
        QStringList button;
        size_t selections;
    } cases[] = {
        {"tap on a row", {100, 90}, {100, 90}, 0, 0, {}, 1},
        {"tap on a row's button", {260, 90}, {260, 90}, 0, 0, {"upInside"}, 0},
        {"drag up on a row", {100, 300}, {100, 200}, 100, 0, {}, 0},
        {"drag up on a row's button", {260, 330}, {260, 210}, 120, 0, {"cancel"}, 0},
        {"drag left on a row", {300, 90}, {100, 95}, 0, 200, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->setContentOffset(QPointF());
        pager->setContentOffset(QPointF());
        rows.selected.clear();
        rows.buttonEvents.clear();
        finger.press(c.from);
        finger.moveTo(c.to);
        EXPECT_EQ(table->contentOffset().y(), c.tableY);
        EXPECT_EQ(pager->contentOffset().x(), c.pagerX);
        finger.release();
        clock.advance(pf::ScrollView::kSettleMs + 100);
        EXPECT_EQ(rows.selected.size(), c.selections);
        EXPECT_EQ(rows.buttonEvents, c.button);
        for (pf::TableViewCell* cell : table->visibleCells()) EXPECT_FALSE(cell->isHighlighted());
    }
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

// Rows of a form: a value field and a button on each, enabled or not as the row says (a profile
// form's chosen values are shown in disabled fields that the row's chooser fills).
struct FormRows : pf::TableViewDataSource, pf::TableViewDelegate {
    bool enabled = true;
    std::vector<pf::IndexPath> selected;
    QStringList buttonEvents;
    int numberOfRows(pf::TableView*, int) override { return 5; }
    pf::TableViewCell* cellForRow(pf::TableView* tv, const pf::IndexPath&) override {
        auto* cell = tv->dequeueReusableCell("form");
        if (!cell) {
            cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, "form");
            auto* field = new pf::TextField(QRectF(100, 10, 100, 40), cell->contentView());
            field->setText("value");
            auto* button = new pf::Button(QRectF(220, 10, 80, 40), cell->contentView());
            button->addAction(pf::Control::TouchUpInside,
                              [this](pf::Control*) { buttonEvents << "upInside"; });
        }
        for (auto* control : cell->contentView()->findChildren<pf::Control*>()) control->setEnabled(enabled);
        return cell;
    }
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 60; }
    void didSelectRow(pf::TableView*, const pf::IndexPath& ip) override { selected.push_back(ip); }
};

// A disabled control takes no touch: a tap on it selects the row beneath, and a disabled field
// neither edits nor takes the focus; enabled again, the controls take their taps back.
TEST(TouchHandOverTableTest, ADisabledControlLetsTheTapThroughToItsRow) {
    ManualClock clock;
    pf::Keyboard::shared().reset();
    pf::View window(QRectF(0, 0, 320, 480));
    auto* table = new pf::TableView(QRectF(0, 0, 320, 480), pf::TableView::Style::Plain, &window);
    FormRows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Finger finger(window, clock);

    const struct {
        const char* name;
        bool enabled;
        QPointF at;
        size_t selections;
        bool edits;
        QStringList button;
    } cases[] = {
        {"enabled field", true, {150, 90}, 0, true, {}},
        {"disabled field", false, {150, 90}, 1, false, {}},
        {"enabled button", true, {260, 90}, 0, false, {"upInside"}},
        {"disabled button", false, {260, 90}, 1, false, {}},
        {"the row beside them", false, {50, 90}, 1, false, {}},
        {"enabled field again", true, {150, 150}, 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows.enabled = c.enabled;
        table->reloadData();
        rows.selected.clear();
        rows.buttonEvents.clear();
        finger.press(c.at);
        finger.release();
        clock.advance(500);
        EXPECT_EQ(rows.selected.size(), c.selections);
        EXPECT_EQ(rows.buttonEvents, c.button);
        auto* field = qobject_cast<pf::TextField*>(pf::Keyboard::shared().firstResponder());
        EXPECT_EQ(field != nullptr, c.edits);
        // Qt's focus stays with the field being edited and nowhere else.
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused != nullptr, c.edits) << (focused ? focused->metaObject()->className() : "");
        if (field) field->forceResignFirstResponder();
    }
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
    pf::Keyboard::shared().reset();
}

// A row with an avatar that takes its own taps, in a table that selects its rows and dismisses the
// keyboard on a tap of its own: the tap the avatar recognises is the avatar's alone, unless its
// recogniser lets the touch through; a tap beside the avatar is the row's.
TEST(TouchHandOverGestureTest, ATapRecognisedOnARowsSubviewKeepsItFromTheRowAndTheTable) {
    struct Rows final : pf::TableViewDataSource, pf::TableViewDelegate {
        bool avatarCancels = true;
        int avatarTaps = 0;
        std::vector<pf::IndexPath> selected;
        int numberOfRows(pf::TableView*, int) override { return 3; }
        double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 80; }
        pf::TableViewCell* cellForRow(pf::TableView*, const pf::IndexPath&) override {
            auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, "row");
            auto* avatar = new pf::ImageView(QRectF(10, 10, 60, 60));
            avatar->setUserInteractionEnabled(true);
            auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { ++avatarTaps; });
            tap->setCancelsTouchesInView(avatarCancels);
            avatar->addGestureRecognizer(tap);
            cell->contentView()->addSubview(avatar);
            return cell;
        }
        void didSelectRow(pf::TableView*, const pf::IndexPath& ip) override { selected.push_back(ip); }
    };
    ManualClock clock;
    pf::View window(QRectF(0, 0, 320, 480));
    auto* table = new pf::TableView(QRectF(0, 0, 320, 480));
    window.addSubview(table);
    Rows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    int tableTaps = 0;
    table->addGestureRecognizer(new pf::TapGestureRecognizer([&](pf::GestureRecognizer*) { ++tableTaps; }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Finger finger(window, clock);
    const pf::IndexPath second{0, 1};
    const struct {
        const char* name;
        bool avatarCancels;
        QPointF at;
        int avatarTaps;
        std::vector<pf::IndexPath> selected;
        int tableTaps;
    } cases[] = {
        {"tap on the avatar of the second row", true, {40, 120}, 1, {}, 0},
        {"tap beside the avatar", true, {200, 120}, 0, {second}, 1},
        {"tap on an avatar that lets the touch through", false, {40, 120}, 1, {second}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows.avatarCancels = c.avatarCancels;
        rows.avatarTaps = 0;
        rows.selected.clear();
        tableTaps = 0;
        table->reloadData();
        if (const auto chosen = table->indexPathForSelectedRow()) table->deselectRow(*chosen, false);
        finger.press(c.at);
        finger.release();
        clock.advance(pf::TapGestureRecognizer::kTapGapMs + 1);
        EXPECT_EQ(rows.avatarTaps, c.avatarTaps);
        EXPECT_EQ(rows.selected, c.selected);
        EXPECT_EQ(tableTaps, c.tableTaps);
        EXPECT_EQ(table->indexPathForSelectedRow().has_value(), !c.selected.empty());
        pf::TableViewCell* cell = table->cellForRow(second);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->isHighlighted());
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
