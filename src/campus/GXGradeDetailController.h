#pragma once

#include "campus/GradeListSource.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableViewDelegate.h"

#include <QPointer>

#include <memory>

#include "campus/DetailHeadView.h"
#include "kit/GXPullRefreshTableView.h"
class ScoreTScores;
#include "platform/Button.h"

// All grades ("成绩详情") with the credits earned; pull down to have the service fetch them again.
// Its grade logout footer is built but not placed, so the logout stays out of reach.
class GXGradeDetailController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    explicit GXGradeDetailController(QObject* parent = nullptr);
    ~GXGradeDetailController() override;

    const std::shared_ptr<ScoreTScores>& scores() const { return _scores; }
    void setScores(std::shared_ptr<ScoreTScores> scores) { _scores = std::move(scores); }

    GXPullRefreshTableView* table() const { return _table; }
    DetailHeadView* headView() const { return _headView; }
    pf::View* viewButtons() const { return _viewButtons; }
    pf::Button* btnLogout() const { return _btnLogout; }
    pf::Button* shareButton() const { return _btnShare; }

    void downloadData();
    void refreshForce();
    void showDetail();
    // Leaves the grade query in one step.
    void back(pf::Control* sender = nullptr) override;
    void exitButtonClicked();
    void shareButtonClicked();

    // The list.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void load(bool retried);
    void refreshForce(bool retried);
    void showProgress();
    void hideProgress();

    std::shared_ptr<ScoreTScores> _scores;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<DetailHeadView> _headView;
    QPointer<pf::View> _viewButtons;
    QPointer<pf::Button> _btnLogout;
    QPointer<pf::Button> _btnShare;
    int _progressShown = 0;
    GradeListSource::HeadCache _heads;
};
