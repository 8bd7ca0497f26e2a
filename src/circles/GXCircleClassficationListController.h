#pragma once

#include "circles/GXCircleClassification.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/IndexPath.h"

#include <QPointer>

#include <functional>
#include <optional>

// "圈子分类": the category picker of the circle form. The current category is ticked; a tap hands
// the tapped category to the completion and goes back. Openers by name connect to
// classificationChosen().
class GXCircleClassficationListController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString initCode READ initCode WRITE setInitCode)
public:
    explicit GXCircleClassficationListController(QObject* parent = nullptr);
    ~GXCircleClassficationListController() override;

    QString initCode() const { return _initClassification ? _initClassification->code : QString(); }
    void setInitCode(const QString& code);
    void setInitClassification(const std::optional<GXCircleClassification>& c) { _initClassification = c; }
    void setCompletionBlock(std::function<void(const GXCircleClassification&)> block) {
        _completionBlock = std::move(block);
    }

    const QList<GXCircleClassification>& array() const { return _array; }
    QString nextPage() const { return _nextPage; }
    std::optional<pf::IndexPath> lastSelected() const { return _lastSelected; }
    GXPullRefreshTableView* table() const { return _table; }

    void downloadClassfication();
    void downloadMore();
    void finishLoading();

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) override;

signals:
    // "codeCat", "nameCat", "countCircle", "descCat" of the picked category.
    void classificationChosen(const QVariantMap& category);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void load(const QString& url, int action);

    std::optional<GXCircleClassification> _initClassification;
    std::function<void(const GXCircleClassification&)> _completionBlock;
    QList<GXCircleClassification> _array;
    QString _nextPage;
    std::optional<pf::IndexPath> _lastSelected;
    QPointer<GXPullRefreshTableView> _table;
    int _progressShown = 0;
};
