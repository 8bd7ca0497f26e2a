#pragma once

#include "kit/GXController.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class Chatter;

// "我的设置": the current user's settings list (profile, account, messages, reminders, night mode,
// privacy, blacklist, feedback, about, version check) and the logout button.
class GXUserCenterSettingsViewController final : public GXController,
                                                 public pf::TableViewDataSource,
                                                 public pf::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr char kLastVersionKey[] = "lastversion";
    static constexpr char kPushTokenKey[] = "pushtoken";
    static constexpr char kFeedbackUser[] = "101";

    explicit GXUserCenterSettingsViewController(QObject* parent = nullptr);
    ~GXUserCenterSettingsViewController() override;

    pf::TableView* table() const { return _table; }
    const QList<QStringList>& arrSettings() const { return _arrSettings; }
    pf::Button* logoutButton() const { return _logoutButton; }
    // The class of the screen a row pushes; empty for the feedback, the version check and logout.
    static QString screenForRow(int section, int row);

    void logout();
    void checkNewVersion();
    // The current user's feedback conversation, made on first use; null without a chat store.
    std::shared_ptr<Chatter> getFeedbackUser();
    void openFeedback();

    int numberOfSections(pf::TableView*) override { return int(_arrSettings.size()) + 1; }
    int numberOfRows(pf::TableView*, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showProgress();
    void hideProgress();

    QPointer<pf::TableView> _table;
    QPointer<pf::Button> _logoutButton;
    QList<QStringList> _arrSettings;
    int _progressShown = 0;
};
