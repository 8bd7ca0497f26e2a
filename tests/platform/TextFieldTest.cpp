#include "platform/Keyboard.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextView.h"
#include "platform/TextViewDelegate.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using Event = pf::Keyboard::Event;

// A field that takes at most four digits and refuses to give up the keyboard when told so.
struct Digits : pf::TextFieldDelegate {
    bool mayEnd = true;
    QStringList calls;
    bool textFieldShouldChangeCharacters(pf::TextField* f, pf::TextRange range,
                                         const QString& text) override {
        calls << QStringLiteral("change %1,%2 '%3'").arg(range.location).arg(range.length).arg(text);
        for (QChar c : text)
            if (!c.isDigit()) return false;
        return f->text().size() - range.length + text.size() <= 4;
    }
    void textFieldDidBeginEditing(pf::TextField*) override { calls << "begin"; }
    bool textFieldShouldEndEditing(pf::TextField*) override { return mayEnd; }
    void textFieldDidEndEditing(pf::TextField*) override { calls << "end"; }
};

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Keyboard::shared().reset();
        observer = pf::Keyboard::shared().addObserver([this](Event e, const pf::Keyboard::Info& info) {
            events.push_back(e);
            lastEnd = info.endFrame;
        });
    }
    void TearDown() override {
        pf::Keyboard::shared().removeObserver(observer);
        pf::Keyboard::shared().reset();
    }
    testing_support::ManualClock clock;
    pf::Keyboard::ObserverId observer = 0;
    std::vector<Event> events;
    QRectF lastEnd;
};

TEST_F(TextFieldTest, DelegateFiltersUserChangesAndNotificationsFollowAcceptedOnes) {
    pf::TextField field(QRectF(0, 0, 200, 30));
    Digits digits;
    field.setDelegate(&digits);
    int notified = 0;
    pf::NotificationCenter::defaultCenter().addObserver(&field, pf::TextField::kTextDidChangeNotification,
                                                        &field, [&](const pf::Notification&) { ++notified; });

    field.typeForTesting("12");
    field.typeForTesting("a");
    field.typeForTesting("345");  // would make five digits
    field.typeForTesting("3");
    field.backspaceForTesting();
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(notified, 3);  // "12", "123", the deletion
    EXPECT_EQ(digits.calls, (QStringList{"begin", "change 0,0 '12'", "change 2,0 'a'", "change 2,0 '345'",
                                         "change 2,0 '3'", "change 2,1 ''"}));
    field.setText("99");  // the program's change is not offered nor announced
    EXPECT_EQ(notified, 3);
    pf::NotificationCenter::defaultCenter().removeObserver(&field);
    field.forceResignFirstResponder();
}

TEST_F(TextFieldTest, KeyboardFollowsTheFirstResponderAcrossFields) {
    pf::View root(QRectF(0, 0, 320, 568));
    auto* a = new pf::TextField(QRectF(0, 0, 100, 30));
    auto* b = new pf::TextField(QRectF(0, 40, 100, 30));
    root.addSubview(a);
    root.addSubview(b);
    Digits da;
    a->setDelegate(&da);

    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    EXPECT_EQ(events, std::vector<Event>{Event::WillShow});
    EXPECT_EQ(lastEnd, QRectF(0, 568, 320, 0));  // the desktop's: it covers nothing
    clock.advance(250);
    EXPECT_EQ(events.back(), Event::DidShow);

    // Moving to the next field keeps the keyboard up.
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isEditing());
    EXPECT_EQ(events.size(), 2u);

    // A field whose delegate keeps editing holds the keyboard until forced.
    ASSERT_TRUE(a->becomeFirstResponder());
    da.mayEnd = false;
    EXPECT_FALSE(root.endEditing(false));
    EXPECT_TRUE(a->isEditing());
    EXPECT_TRUE(root.endEditing(true));
    EXPECT_FALSE(a->isEditing());
    EXPECT_EQ(events.back(), Event::WillHide);
    clock.advance(250);
    EXPECT_EQ(events.back(), Event::DidHide);
    EXPECT_EQ(da.calls.count("end"), 2);

    // The keyboard sits at the bottom of the screen, however high the screen is set: the desktop's
    // covers nothing, one drawn on the screen is as high as its platform says.
    for (const double height : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        SCOPED_TRACE(height);
        pf::Keyboard::shared().setHeight(height);
        pf::Screen::mainScreen().setHeight(480);
        ASSERT_TRUE(b->becomeFirstResponder());
        EXPECT_EQ(lastEnd, QRectF(0, 480 - height, 320, height));
        pf::Screen::mainScreen().setHeight(pf::Screen::kDefaultHeight);
        EXPECT_EQ(pf::Keyboard::shared().frame(), QRectF(0, 568 - height, 320, height));
        b->forceResignFirstResponder();
    }
    pf::Keyboard::shared().setHeight(pf::Keyboard::kDesktopHeight);
}

struct Limit : pf::TextViewDelegate {
    int changes = 0;
    bool textViewShouldChangeText(pf::TextView* tv, pf::TextRange range, const QString& text) override {
        return tv->text().size() - range.length + text.size() <= 5;
    }
    void textViewDidChange(pf::TextView*) override { ++changes; }
};

TEST_F(TextFieldTest, TextViewRefusedChangesAreUndone) {
    pf::TextView view(QRectF(0, 0, 200, 100));
    Limit limit;
    view.setDelegate(&limit);
    view.typeForTesting("你好");
    view.typeForTesting("校园社区");
    view.typeForTesting("\n再");
    EXPECT_EQ(view.text(), "你好\n再");
    EXPECT_EQ(limit.changes, 2);
    EXPECT_TRUE(pf::Keyboard::shared().isVisible());
    EXPECT_TRUE(view.resignFirstResponder());
    EXPECT_FALSE(pf::Keyboard::shared().isVisible());
}

// The stretch an edit replaced, as both text inputs report it to their delegates.
TEST(TextRangeTest, ReplacedStretchLiesBetweenTheCommonPrefixAndSuffix) {
    struct Case {
        const char* before;
        const char* after;
        pf::TextRange range;
        const char* replacement;
    };
    const Case cases[] = {
        {"", "a", {0, 0}, "a"},        {"abc", "abXc", {2, 0}, "X"},     {"abc", "ac", {1, 1}, ""},
        {"abc", "aXYc", {1, 1}, "XY"}, {"aaa", "aaaa", {3, 0}, "a"},     {"abc", "", {0, 3}, ""},
        {"abc", "abc", {3, 0}, ""},    {"校园", "校内园", {1, 0}, "内"},
    };
    for (const Case& c : cases) {
        QString replacement = "unset";
        const auto before = QString::fromUtf8(c.before), after = QString::fromUtf8(c.after);
        EXPECT_EQ(pf::TextRange::replaced(before, after, &replacement), c.range)
            << c.before << " > " << c.after;
        EXPECT_EQ(replacement, QString::fromUtf8(c.replacement)) << c.before << " > " << c.after;
    }
}

// Owners that watch the keyboard and hold a field: the observer reads what only a whole owner has.
class PanelOwner final : public pf::View {
public:
    explicit PanelOwner(int& heard)
        : pf::View(QRectF(0, 0, 320, 480)),
          field(new pf::TextField(QRectF(0, 0, 100, 30), this)),
          _state(new int(7)) {
        pf::Keyboard::shared().addObserver(
            [this, &heard](Event, const pf::Keyboard::Info&) { heard += *_state; }, this);
    }
    pf::TextField* field;

private:
    std::unique_ptr<int> _state;  // gone before the field is
};

class ScreenOwner final : public pf::ViewController {
public:
    explicit ScreenOwner(int& heard) : _state(new int(7)) {
        pf::Keyboard::shared().addObserver(
            [this, &heard](Event, const pf::Keyboard::Info&) { heard += *_state; }, this);
    }
    void loadView() override {
        setView(new pf::View(QRectF(0, 0, 320, 480)));
        field = new pf::TextField(QRectF(0, 0, 100, 30), view());
    }
    pf::TextField* field = nullptr;

private:
    std::unique_ptr<int> _state;
};

TEST_F(TextFieldTest, AnOwnerOnItsWayOutHearsNothingWhenItsEditingFieldHidesTheKeyboard) {
    const int before = pf::Keyboard::shared().observerCount();
    int heard = 0;
    auto* panel = new PanelOwner(heard);
    ASSERT_TRUE(panel->field->becomeFirstResponder());
    EXPECT_EQ(heard, 7);  // the will-show
    events.clear();
    delete panel;
    EXPECT_EQ(heard, 7);
    EXPECT_EQ(events, std::vector<Event>{Event::WillHide});
    EXPECT_FALSE(pf::Keyboard::shared().isVisible());

    heard = 0;
    auto* screen = new ScreenOwner(heard);
    screen->view();
    ASSERT_TRUE(screen->field->becomeFirstResponder());
    EXPECT_EQ(heard, 7);
    delete screen;
    EXPECT_EQ(heard, 7);
    EXPECT_FALSE(pf::Keyboard::shared().isVisible());
    clock.advance(500);
    EXPECT_EQ(pf::Keyboard::shared().observerCount(), before);
}

// A window going with an editing field in it: the screen whose view it showed outlives its views
// (the application's screens go after their window) and hears nothing of the keyboard meanwhile.
TEST_F(TextFieldTest, AWindowGoingTakesItsKeyboardAlongQuietly) {
    int heard = 0;
    auto screen = std::make_unique<pf::ViewController>();
    pf::Keyboard::shared().addObserver([&heard](Event, const pf::Keyboard::Info&) { ++heard; }, screen.get());
    auto* window = new pf::Window(QRectF(0, 0, 320, 480));
    window->addSubview(screen->view());
    auto* text = new pf::TextView(QRectF(0, 0, 200, 80));
    screen->view()->addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(heard, 1);
    events.clear();
    delete window;
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(pf::Keyboard::shared().isVisible());
    EXPECT_EQ(pf::Keyboard::shared().firstResponder(), nullptr);
    clock.advance(500);
    EXPECT_EQ(heard, 1);
}

// An observer that ends another owner during the same news: that owner hears nothing of it.
TEST_F(TextFieldTest, AnOwnerEndedByAnEarlierObserverIsSkipped) {
    int heard = 0;
    PanelOwner* victim = nullptr;
    const pf::Keyboard::ObserverId first =
        pf::Keyboard::shared().addObserver([&victim](Event e, const pf::Keyboard::Info&) {
            if (e == Event::WillShow && victim) {
                delete victim;
                victim = nullptr;
            }
        });
    victim = new PanelOwner(heard);
    pf::TextField field(QRectF(0, 0, 100, 30));
    ASSERT_TRUE(field.becomeFirstResponder());
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(heard, 0);
    pf::Keyboard::shared().removeObserver(first);
}

// Qt focus arriving at a field begins editing only when the student moved it there (a click, Tab);
// focus the system hands out by itself (a window turning active gives it to its first field, a
// closing popup gives it back) takes no keyboard.
TEST_F(TextFieldTest, OnlyFocusTheStudentMovesBeginsEditing) {
    const struct {
        Qt::FocusReason reason;
        bool edits;
    } cases[] = {
        {Qt::MouseFocusReason, true},
        {Qt::TabFocusReason, true},
        {Qt::ActiveWindowFocusReason, false},
        {Qt::PopupFocusReason, false},
    };
    for (const auto& c : cases) {
        for (const bool multiline : {false, true}) {
            SCOPED_TRACE(QStringLiteral("reason %1, %2")
                             .arg(c.reason)
                             .arg(multiline ? "text view" : "field")
                             .toStdString());
            pf::Window window(QRectF(0, 0, 320, 480));
            pf::View* input = nullptr;
            QWidget* editor = nullptr;
            if (multiline) {
                auto* text = new pf::TextView(QRectF(0, 0, 200, 80));
                editor = text->findChild<QPlainTextEdit*>();
                input = text;
            } else {
                auto* field = new pf::TextField(QRectF(0, 0, 200, 30));
                editor = field->findChild<QLineEdit*>();
                input = field;
            }
            window.addSubview(input);
            ASSERT_TRUE(editor);
            QFocusEvent focusIn(QEvent::FocusIn, c.reason);
            QCoreApplication::sendEvent(editor, &focusIn);
            EXPECT_EQ(pf::Keyboard::shared().firstResponder() == input, c.edits);
            EXPECT_EQ(pf::Keyboard::shared().isVisible(), c.edits);
            pf::Keyboard::shared().reset();
        }
    }
}

// A field that refuses the focus it is handed (disabled, or focus the system hands out by itself)
// draws no cursor: the editor never hears of that focus. The field the student taps draws one.
TEST_F(TextFieldTest, AFieldThatRefusesTheFocusDrawsNoCursor) {
    const struct {
        const char* name;
        bool enabled;
        Qt::FocusReason reason;
        bool edits;
    } cases[] = {
        {"tapped", true, Qt::MouseFocusReason, true},
        {"disabled, tapped", false, Qt::MouseFocusReason, false},
        {"disabled, tabbed to", false, Qt::TabFocusReason, false},
        {"the window turning active", true, Qt::ActiveWindowFocusReason, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Window window(QRectF(0, 0, 320, 480));
        auto* field = new pf::TextField(QRectF(0, 0, 200, 30));
        window.addSubview(field);
        field->setEnabled(c.enabled);
        auto* editor = field->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        const QImage before = editor->grab().toImage();
        QFocusEvent focusIn(QEvent::FocusIn, c.reason);
        QCoreApplication::sendEvent(editor, &focusIn);
        EXPECT_EQ(field->isEditing(), c.edits);
        EXPECT_EQ(editor->grab().toImage() != before, c.edits);
        pf::Keyboard::shared().reset();
    }
}

// A field disabled while it is edited ends its editing and lets the keyboard go.
TEST_F(TextFieldTest, ADisabledFieldEndsItsEditing) {
    pf::TextField field(QRectF(0, 0, 200, 30));
    Digits digits;
    field.setDelegate(&digits);
    digits.mayEnd = false;  // a forced end all the same
    ASSERT_TRUE(field.becomeFirstResponder());
    field.setEnabled(false);
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(pf::Keyboard::shared().firstResponder(), nullptr);
    EXPECT_EQ(digits.calls, (QStringList{"begin", "end"}));
    field.typeForTesting("1");
    EXPECT_EQ(field.text(), "");
    field.setDelegate(nullptr);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
