/*
 * Builds a page that shows the courses of one week day as a table, with buttons that step a day
 * back or forth. The table alternates period sections with thin line sections, and a period's
 * title and course are paired by index, the first pair being the column heads. The day on show is
 * kept only as the text of the week label: the buttons turn that text back into an index and ask
 * the service for the neighbouring day, and a successful reply rewrites rows and label together.
 * The views come from loadView, and viewDidLoad then starts the first request.
 */
#include "campus/UCATimeTableController.h"

#include "campus/CampusMetrics.h"
#include "campus/CampusService.h"
#include "campus/TimeTableCell.h"
#include "campus/UCTimeTableLabel.h"
#include "campus/UCUser.h"
#include "kit/GXNavigationBar.h"
#include "kit/MessageAlert.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QDateTime>

namespace M = CampusMetrics;

namespace {
constexpr double kButtonSize = 44;
constexpr int kDays = 7;

QColor academicBackground() { return QColor::fromRgbF(237 / 255.0, 1.0, 237 / 255.0); }
}  // namespace

UCATimeTableController::UCATimeTableController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的课表"));
    // The head of the course column holds index 0, so that courses line up with labelList() from
    // index 1. Until the first reply the periods show their titles alone.
    _mList = QStringList{QStringLiteral("课程")};
}

UCATimeTableController::~UCATimeTableController() {
    // The table holds this object as data source and delegate, so both are cleared in case the
    // table outlives it; the pointer is null if the table went first.
    if (_mListView) {
        _mListView->setDataSource(nullptr);
        _mListView->setDelegate(nullptr);
    }
}

const QStringList& UCATimeTableController::labelList() {
    static const QStringList titles{"时间",   "第1节",  "第2节",  "第3节",  "第4节", "第5节",
                                    "附加节", "第6节",  "第7节",  "第8节",  "第9节", "附1节",
                                    "附2节",  "第10节", "第11节", "第12节", "第13节"};
    return titles;
}

const QStringList& UCATimeTableController::weekDayCh() {
    static const QStringList days{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    return days;
}

void UCATimeTableController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(academicBackground());
    const QRectF content = contentRect();
    const double top = content.top() + 20;
    _btnPrev = new pf::Button(QRectF(10, top, kButtonSize, kButtonSize));
    _btnPrev->setImage(pf::Image::named(QStringLiteral("left")));
    _btnPrev->setImage(pf::Image::named(QStringLiteral("left_press")), pf::Control::Highlighted);
    _btnPrev->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { PrevOnClick(); });
    view()->addSubview(_btnPrev);
    _btnNext = new pf::Button(QRectF(content.width() - 10 - kButtonSize, top, kButtonSize, kButtonSize));
    _btnNext->setImage(pf::Image::named(QStringLiteral("right")));
    _btnNext->setImage(pf::Image::named(QStringLiteral("right_press")), pf::Control::Highlighted);
    _btnNext->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { NextOnClick(); });
    view()->addSubview(_btnNext);
    // The label fills what the two buttons leave: on a width of 320 it starts at 54 and is 320 - 2
    // * 54 = 212 wide.
    _lbWeek =
        new pf::Label(QRectF(10 + kButtonSize, top, content.width() - 2 * (10 + kButtonSize), kButtonSize));
    _lbWeek->setTextAlignment(pf::TextAlignment::Center);
    _lbWeek->setFont(pf::Font::boldSystemFont(17));
    _lbWeek->setBackgroundColor(Qt::transparent);
    view()->addSubview(_lbWeek);
    const double tableTop = top + kButtonSize + 20;
    _mListView = new pf::TableView(QRectF(0, tableTop, content.width(), content.bottom() - tableTop));
    _mListView->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _mListView->setBackgroundColor(Qt::transparent);
    _mListView->setDataSource(this);
    _mListView->setDelegate(this);
    view()->addSubview(_mListView);
}

void UCATimeTableController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("我的课表"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的课表"));
    UCUser::GetOuser();
    _mAccount = pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("zulusername"));
    const int day = getWeekdayFromDate();
    GetJsonList(_mAccount, day);
}

// Besides returning today's index, it writes the day's name into the label at once, before a
// timetable has arrived, so the step buttons count from today even if the first load fails.
int UCATimeTableController::getWeekdayFromDate() {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime());
    const int day = now.date().dayOfWeek() % kDays;  // Qt: 1 Monday ... 7 Sunday; here 0 Sunday
    if (_lbWeek) _lbWeek->setText(weekDayCh().at(day));
    return day;
}

// A text that is no day name, such as the empty one used for a missing label, counts as Sunday, so
// the next button would then ask for Monday.
int UCATimeTableController::GetPosition(const QString& title) {
    const int index = weekDayCh().indexOf(title);
    return index < 0 ? 0 : index;
}

void UCATimeTableController::GetJsonList(const QString& account, int week) {
    // A week outside 0 to 6 is pulled to the nearer end, 7 becoming 6, which keeps the lookup in
    // weekDayCh() valid when the reply comes.
    const int day = std::clamp(week, 0, kDays - 1);
    _hud.show(view());
    CampusService::timetable(
        this, account, day, [this, day](TimetableDay timetable, const ServiceFailure& failure) {
            // Transport failures leave here, so the test further down deals with the remaining
            // failures, reported as a parse error. Both paths keep the old rows and label.
            if (failure.isTransport()) {
                // The indicator's failure stands in for the toast; a page that has shown no day
                // yet offers to load again as well.
                _hud.failed();
                if (!_shown) showReloadButtonWithFrame(contentRect());
                return;
            }
            _hud.succeeded();
            if (failure) {
                MessageAlert::Alert(QString(), QString::fromUtf8(CampusService::kParseError));
                return;
            }
            _shown = true;
            // The list is replaced whole, so the column head goes in again; without it the courses
            // would move up one period.
            _mList = QStringList{QStringLiteral("课程")} + timetable.courses;
            if (_mListView) _mListView->reloadData();
            // The captured day names the label, so label and rows come from the same reply even
            // when requests overlap.
            if (_lbWeek) _lbWeek->setText(weekDayCh().at(day));
        });
}

void UCATimeTableController::reloadButtonClicked(pf::Button* button) {
    GXController::reloadButtonClicked(button);
    GetJsonList(_mAccount, getWeekdayFromDate());
}

void UCATimeTableController::NextOnClick() {
    // A tap leaves the label alone until its reply succeeds, so a second tap before that asks for
    // the same day again. Saturday is the upper stop: min(6 + 1, 6) = 6.
    const int day = std::min(GetPosition(_lbWeek ? _lbWeek->text() : QString()) + 1, kDays - 1);
    GetJsonList(_mAccount, day);
}

void UCATimeTableController::PrevOnClick() {
    const int day = std::max(GetPosition(_lbWeek ? _lbWeek->text() : QString()) - 1, 0);
    GetJsonList(_mAccount, day);
}

double UCATimeTableController::GetHeightForString(const QString& text, double width) {
    // A null text has no height, while an empty one is measured. The large height limit leaves the
    // wrapping to the width.
    if (text.isNull()) return 0;
    return pf::Font::sizeOfText(text, pf::Font::systemFont(M::kAcademicFont), QSizeF(width, 100000)).height();
}

// Each of the 17 titles takes two sections, its period and the line below it, which makes 34.
int UCATimeTableController::numberOfSections(pf::TableView*) { return labelList().size() * 2; }

double UCATimeTableController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const int section = indexPath.section;
    if (section % 2 == 1) return section == 1 ? 2 : 1;
    // Section 6 is period 3. Courses can be fewer than titles, so past their end the title is
    // measured instead.
    const int k = section / 2;
    const QString text = k < _mList.size() ? _mList.at(k) : labelList().at(k);
    // An empty period still shows its title: one line at least.
    return std::max(GetHeightForString(text, M::kCourseWidth),
                    GetHeightForString(labelList().at(k), M::kCourseWidth));
}

pf::TableViewCell* UCATimeTableController::cellForRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    const int section = indexPath.section;
    if (section % 2 == 1) {
        auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("Cell"));
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        // With no text the label is just a rule in its background colour; its height repeats
        // heightForRow, 2 under the column heads and 1 elsewhere.
        auto* line = new UCTimeTableLabel(
            QRectF(10, 0, tableView->bounds().width() - 20, section == 1 ? 2 : 1), cell->contentView());
        line->setBackgroundColor(Qt::black);
        return cell;
    }
    const int k = section / 2;
    auto* cell = new TimeTableCell();
    const QString text = k < _mList.size() ? _mList.at(k) : QString();
    // The height comes from the method the table itself asks, so the period is laid out to the
    // height of its row.
    cell->loadPeriod(labelList().at(k), text, heightForRow(tableView, indexPath));
    return cell;
}

#include "moc_UCATimeTableController.cpp"
