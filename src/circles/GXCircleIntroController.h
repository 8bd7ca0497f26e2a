#pragma once

#include "circlemodels/GXCircleDetailModel.h"
#include "kit/GXController.h"
#include "platform/AlertViewDelegate.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/TableView.h"

#include <QPointer>

#include <memory>

// "圈子介绍": one circle's icon, name, level, description, owner, member count and category, and
// the one operation the user's relation allows (quit, join, apply, edit); owners and vice-owners
// also get "资料编辑" and, with a chat room, "聊天室公告". The model is the opener's own, so a join
// or quit here changes it there too.
class GXCircleIntroController final : public GXController,
                                      public pf::TableViewDataSource,
                                      public pf::TableViewDelegate,
                                      public pf::AlertViewDelegate {
    Q_OBJECT
public:
    explicit GXCircleIntroController(QObject* parent = nullptr);
    ~GXCircleIntroController() override;

    const std::shared_ptr<GXCircleDetailModel>& detailModel() const { return _detailModel; }
    void setDetailModel(const std::shared_ptr<GXCircleDetailModel>& model) { _detailModel = model; }

    pf::TableView* table() const { return _table; }
    pf::Button* btnOperate() const { return _btnOperate; }
    pf::AlertView* quitAlert() const { return _quitAlert; }

    void configureOperationButtons();
    void operate();
    void joinOrQuitWithID(const QString& circleId, const QString& action);
    void resetMemberStateAfterJoinOrQuit();
    void jumpToLevelIntro();

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isManager() const;
    void pushForm();
    void pushNamed(const QString& screen, const QVariantMap& values);

    std::shared_ptr<GXCircleDetailModel> _detailModel = std::make_shared<GXCircleDetailModel>();
    QPointer<pf::TableView> _table;
    QPointer<pf::Button> _btnOperate;
    QPointer<pf::AlertView> _quitAlert;
    int _running = 0;
};
