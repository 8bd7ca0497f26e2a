#pragma once

#include "campus/GradeListSource.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "sharing/ShareHandler.h"

#include <QPointer>

#include <memory>

#include "campus/NewGradeHeadView.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"

// The newly published grades ("最新成绩"), given by the entry or loaded here, with a way on to
// all grades and a share of the result.
class GXNewGradeController final : public GXController,
                                   public GXPullRefreshTableViewDelegate,
                                   public ShareHandlerListener {
    Q_OBJECT
public:
    explicit GXNewGradeController(QObject* parent = nullptr);
    ~GXNewGradeController() override;

    const GradeReport::Ptr& scores() const { return _scores; }
    void setScores(GradeReport::Ptr scores) { _scores = std::move(scores); }

    GXPullRefreshTableView* table() const { return _table; }
    NewGradeHeadView* headView() const { return _headView; }
    pf::Button* btnDetail() const { return _btnDetail; }
    pf::Button* shareButton() const { return _btnShare; }

    void downloadData();
    void showDetail();
    // Leaves the grade query in one step.
    void back(pf::Control* sender = nullptr) override;
    void shareButtonClicked();
    void exitButtonClicked();

    // The list.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;

    void shareManagerAuthorizeResp(const CredentialObj& credential) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void load(bool retried);
    void showProgress();
    void hideProgress();

    GradeReport::Ptr _scores;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<NewGradeHeadView> _headView;
    QPointer<pf::View> _viewButtons;
    QPointer<pf::Button> _btnDetail;
    QPointer<pf::Button> _btnShare;
    int _progressShown = 0;
    GradeListSource::HeadCache _heads;
};
