#pragma once

#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/View.h"

#include <QPointer>
#include <QStringList>

class GXAlertBackgroundView;
class GXYearPickView;

namespace pf {
class Label;
}

// What the year picker tells its user.
class GXYearPickDelegate {
public:
    virtual ~GXYearPickDelegate() = default;
    // The chosen year, four digits.
    virtual void yearPickViewDidSelectYear(GXYearPickView* picker, const QString& year) {}
};

// "入学年份选择": a small list of admission years, the current one first, over the dimmed key
// window. A choice goes to the delegate and closes the popup; the popup stores nothing and removes
// (and deletes) itself when it has faded out.
class GXYearPickView final : public pf::View, public pf::TableViewDataSource, public pf::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 1970;

    GXYearPickView();
    ~GXYearPickView() override;

    // The current year (the clock's wall time, local calendar) down to 1970, as "%d" texts.
    static QStringList admissionYears();

    GXYearPickDelegate* delegate() const { return _delegate; }
    // Not owned; a delegate that goes away first must clear it (or be a QObject-guarded owner).
    void setDelegate(GXYearPickDelegate* delegate) { _delegate = delegate; }
    bool touchToDismiss() const { return _touchToDismiss; }
    void setTouchToDismiss(bool dismiss) { _touchToDismiss = dismiss; }

    pf::View* vContainer() const { return _vContainer; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::TableView* table() const { return _table; }
    const QStringList& arrYears() const { return _arrYears; }
    bool isHiding() const { return _hiding; }

    // On the application's key window.
    void show();
    // Fades out, then removes and deletes the popup.
    void hide();
    // A touch at the point (the popup's coordinates): outside the list it closes the popup when
    // touchToDismiss is on.
    void touchAt(const QPointF& point);

    int numberOfRows(pf::TableView*, int) override { return int(_arrYears.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    pf::View* _vContainer;
    GXAlertBackgroundView* _bgview;
    pf::Label* _labTitle;
    pf::TableView* _table;
    QStringList _arrYears;
    bool _touchToDismiss = true;
    bool _hiding = false;
    GXYearPickDelegate* _delegate = nullptr;
};
