#pragma once

#include "campus/GradeListSource.h"
#include "kit/GXController.h"
#include "sharing/ShareHandler.h"

#include <QPointer>

#include <memory>

#include "campus/NewGradeHeadView.h"
#include "kit/GXSectionedTable.h"
#include "platform/Button.h"

// The newly published grades ("最新成绩"), given by the entry or loaded here, with a way on to
// all grades and a share of the result.
class GXNewGradeController final : public GXController, public ShareHandlerListener {
    Q_OBJECT
public:
    explicit GXNewGradeController(QObject* parent = nullptr);
    ~GXNewGradeController() override;

    const GradeReport::Ptr& scores() const { return _scores; }
    void setScores(GradeReport::Ptr scores) { _scores = std::move(scores); }

    GXSectionedTable* table() const { return _table; }
    NewGradeHeadView* headView() const { return _headView; }
    pf::Button* btnDetail() const { return _btnDetail; }
    pf::Button* shareButton() const { return _btnShare; }

    void downloadData();
    void showDetail();
    // Leaves the grade query in one step.
    void back(pf::Control* sender = nullptr) override;
    void shareButtonClicked();
    void exitButtonClicked();

    // The list: a section per year with its heading.
    int numberOfSections(pf::TableView* tableView);
    int numberOfRows(pf::TableView* tableView, int section);
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForHeader(pf::TableView* tableView, int section);
    pf::View* viewForHeader(pf::TableView* tableView, int section);

    void shareManagerAuthorizeResp(const CredentialObj& credential) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void load(bool retried);
    void showProgress();
    void hideProgress();
    // Sets the list's sections for the grades now.
    void reloadTable();

    GradeReport::Ptr _scores;
    QPointer<GXSectionedTable> _table;
    QPointer<NewGradeHeadView> _headView;
    QPointer<pf::View> _viewButtons;
    QPointer<pf::Button> _btnDetail;
    QPointer<pf::Button> _btnShare;
    int _progressShown = 0;
    GradeListSource::HeadCache _heads;
};
