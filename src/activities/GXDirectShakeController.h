/*
 * Declares the shake-to-vote screen, which acts as data source, delegate and motion responder for
 * its own views. The event's identifier goes in before the view loads, and the answer of loadData
 * fills the optional model that the table methods read. Control then passes from motionEnded to
 * the animation view and back through shakeDidEnded, which votes.
 */
#pragma once

#include "activities/GXDirectShakeModel.h"
#include "activities/GXDirectShakeViews.h"
#include "activities/GXDirectVoteCell.h"
#include "kit/GXController.h"
#include "platform/Motion.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

#include <optional>

namespace pf {
class TableView;
}

// Shake to vote: the programme item open for voting now, its performers and the prompt. A shake
// (a motion event while this screen is the first responder; Ctrl+Shift+K on the desktop) vibrates,
// plays the animation and then votes for the item, without the device identifier.
class GXDirectShakeController final : public GXController,
                                      public pf::TableViewDataSource,
                                      public pf::TableViewDelegate,
                                      public pf::MotionResponder,
                                      public GXDirectShakeAnimationViewDelegate,
                                      public GXDirectShakePeopleCellDelegate,
                                      public GXDirectVoteCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString idLive READ idLive WRITE setIdLive)
public:
    explicit GXDirectShakeController(QObject* parent = nullptr);
    ~GXDirectShakeController() override;

    QString idLive() const { return _idLive; }
    // Stores the identifier without loading; once the screen is up, a change needs a call of
    // loadData to show.
    void setIdLive(const QString& idLive) { _idLive = idLive; }
    // Empty until the first successful load. A later failure leaves the last model in place.
    const std::optional<GXDirectShakeModel>& model() const { return _model; }
    pf::TableView* dataTable() const { return _dataTable; }
    GXDirectShakeAnimationView* animationView() const { return _animationView; }

    void loadData();
    void motionEnded(pf::MotionSubtype subtype) override;
    void shakeDidEnded() override;
    void didClickOnActor(const GXUser& user) override;
    void voteCellDidLoadImage(QObject* cell) override;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress();
    void hideProgress();

    QString _idLive;
    std::optional<GXDirectShakeModel> _model;
    // Both views are held by guarded pointers, which turn null when a view is deleted, hence the
    // checks before each use outside loadView.
    QPointer<pf::TableView> _dataTable;
    QPointer<GXDirectShakeAnimationView> _animationView;
    // Shows not yet matched by a hide; hideProgress keeps it from falling below 0.
    int _progressShown = 0;
};
