/*
 * Declares a page controller that is also the data source and delegate of its own table. The
 * static lists give period titles and day names by index, GetJsonList fills the course list, and
 * the table methods read it back, one row to a section. The day on show lives in the week label,
 * which the step methods read.
 */
#pragma once

#include "campus/AcademicHud.h"
#include "kit/GXController.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"

// The student's timetable of one week day ("我的课表"), from the academic web service's
// "timetable.aspx"; previous and next move a day within Sunday to Saturday.
class UCATimeTableController : public GXController,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName WRITE setNibName)
public:
    explicit UCATimeTableController(QObject* parent = nullptr);
    ~UCATimeTableController() override;

    QString nibName() const { return _nibName; }
    void setNibName(const QString& nibName) { _nibName = nibName; }

    // Index 0 is the head of the time column; index k belongs with entry k of mList().
    static const QStringList& labelList();
    // Sunday comes first, so an index here is the day number that GetJsonList takes.
    static const QStringList& weekDayCh();

    pf::TableView* mListView() const { return _mListView; }
    pf::Label* lb_Week() const { return _lbWeek; }
    pf::Button* btn_next() const { return _btnNext; }
    pf::Button* btn_prev() const { return _btnPrev; }
    const QStringList& mList() const { return _mList; }
    const QString& mAccount() const { return _mAccount; }
    AcademicHud& hud() { return _hud; }

    void GetJsonList(const QString& account, int week);
    int getWeekdayFromDate();
    static int GetPosition(const QString& title);
    void NextOnClick();
    void PrevOnClick();
    static double GetHeightForString(const QString& text, double width);

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // Loads today's day again.
    void reloadButtonClicked(pf::Button* button) override;

private:
    QString _nibName;
    // Whether a day has shown: until then a transport failure leaves nothing to show.
    bool _shown = false;
    // The column head first, then the courses of the day; it can be shorter than labelList().
    QStringList _mList;
    // Read from the user defaults in viewDidLoad and reused when stepping or reloading.
    QString _mAccount;
    // These pointers turn null when their view is deleted, which the checks before use rely on.
    QPointer<pf::TableView> _mListView;
    QPointer<pf::Label> _lbWeek;
    QPointer<pf::Button> _btnNext;
    QPointer<pf::Button> _btnPrev;
    AcademicHud _hud;
};
