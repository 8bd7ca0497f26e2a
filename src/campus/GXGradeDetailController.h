#pragma once

#include "campus/DetailHeadView.h"
#include "campus/GradeListSource.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXRefreshTable.h"
#include "platform/Button.h"

#include <QPointer>

#include <memory>

// All grades ("成绩详情") with the credits earned; pull down to have the service fetch them again.
// Its grade logout footer is built but not placed, so the logout stays out of reach.
class GXGradeDetailController final : public GXController {
    Q_OBJECT
public:
    explicit GXGradeDetailController(QObject* parent = nullptr);
    ~GXGradeDetailController() override;

    const GradeReport::Ptr& scores() const { return _scores; }
    void setScores(GradeReport::Ptr scores) { _scores = std::move(scores); }

    GXPullRefreshTableView* table() const { return _table; }
    GXRefreshTable<int>* list() const { return _list; }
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

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // Rows of the list: the school years of the scores, by index.
    void load(GXRefreshTable<int>::Done done);
    QList<int> groups() const;
    void showProgress();
    void hideProgress();

    GradeReport::Ptr _scores;
    QPointer<GXRefreshTable<int>> _list;
    QPointer<GXPullRefreshTableView> _table;
    bool _loadAll = false;
    bool _retrying = false;
    QPointer<DetailHeadView> _headView;
    QPointer<pf::View> _viewButtons;
    QPointer<pf::Button> _btnLogout;
    QPointer<pf::Button> _btnShare;
    int _progressShown = 0;
    GradeListSource::HeadCache _heads;
};
