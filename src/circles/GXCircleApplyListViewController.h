#pragma once

#include "circlemodels/GXCircleApplicationsDecided.h"
#include "circles/GXCircleApplyList.h"
#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace pf {
class Button;
}  // namespace pf

// The pending applications of one circle: agree to one, ignore one, or agree to all. Each handled
// application is found again by the applicant's code when its reply comes, and the circle's page
// hears what the answer changed (GXCircleApplicationsDecided).
class GXCircleApplyListViewController : public GXController,
                                        public pf::TableViewDataSource,
                                        public pf::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString circleId READ circleId WRITE setCircleId)
public:
    explicit GXCircleApplyListViewController(QObject* parent = nullptr);
    ~GXCircleApplyListViewController() override;

    QString circleId() const { return _circleId; }
    void setCircleId(const QString& id) { _circleId = id; }

    const GXCircleApplyList& applications() const { return _list; }
    pf::TableView* tableView() const { return _table; }
    pf::Button* agreeAllButton() const { return _agreeAll; }

    void didAgreeApplyButtonTouched(const QString& code);
    void didIgnoreApplyButtonTouched(const QString& code);
    void didAgreeAllButtonTouched();
    void reloadTableview();

    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress();
    void hideProgress();
    // Drops the answered rows and tells the circle's screens what the answer changed.
    void handled(const QString& code, bool agreed, bool all);
    // Drops the rows of those an answer to 全部同意 names admitted, and tells the circle's screens.
    void admitted(const QStringList& codes);
    void finishAnswer(const GXCircleApplicationsDecided& change);

    QString _circleId;
    GXCircleApplyList _list;
    int _tableRowsCount = 0;
    QPointer<pf::TableView> _table;
    pf::Button* _agreeAll = nullptr;
    int _progressShown = 0;
};
