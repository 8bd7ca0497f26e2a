#pragma once

#include "campus/AcademicHud.h"
#include "campus/CampusLoan.h"
#include "kit/GXController.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include "platform/TableView.h"

// The student's library loans ("借阅信息") from the academic web service's "book.aspx": book,
// borrow date and due date in three columns.
class UCABookController : public GXController, public pf::TableViewDataSource, public pf::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString nibName READ nibName WRITE setNibName)
public:
    explicit UCABookController(QObject* parent = nullptr);
    ~UCABookController() override;

    QString nibName() const { return _nibName; }
    void setNibName(const QString& nibName) { _nibName = nibName; }

    static QStringList columnTitles();
    // The three texts of a table line: the column titles (line 0), then one loan a line.
    QStringList lineTexts(int line) const;
    // The column widths of a table width: a third each (cut to whole points), the name taking what
    // the other two leave (108, 106, 106 on 320).
    struct Widths {
        int l = 0, m = 0, r = 0;
    };
    static Widths widthsFor(int tableWidth);

    pf::TableView* mListView() const { return _mListView; }
    const QList<CampusLoan>& loans() const { return _loans; }
    Widths widths() const { return _widths; }
    AcademicHud& hud() { return _hud; }

    void GetJsonList(const QString& account);
    static double GetHeightForString(const QString& text, double width);

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // Asks for the loans again.
    void reloadButtonClicked(pf::Button* button) override;

private:
    QString _nibName;
    // Whether the loans have shown: until then a transport failure leaves nothing to show.
    bool _shown = false;
    QList<CampusLoan> _loans;
    QString _mAccount;
    Widths _widths;
    QPointer<pf::TableView> _mListView;
    AcademicHud _hud;
};
