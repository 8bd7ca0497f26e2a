/*
 * Declares a screen that serves its own table and listens to its own cell, so table callbacks and
 * switch changes all arrive at one object.
 */
#pragma once

#include "account/AccountCell.h"
#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

// "隐私设置": one switch, whether a follow asks to recommend the followed user to one's fans
// ("recommendafterfollow", kept on the device).
class GXPrivacyController final : public GXController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate,
                                  public ACDelegate {
    Q_OBJECT
public:
    // Names the stored setting for both reading and writing. With another value here, choices
    // already saved on a device would no longer be found.
    static constexpr char kRecommendAfterFollowKey[] = "recommendafterfollow";

    explicit GXPrivacyController(QObject* parent = nullptr);
    ~GXPrivacyController() override;

    pf::TableView* table() const { return _table; }
    void accountCellSwitchChanged(AccountCell* cell) override;

    int numberOfRows(pf::TableView*, int) override { return 1; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override;
    double heightForHeader(pf::TableView*, int) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Becomes null by itself if the table is deleted first, which is what the destructor's check
    // relies on.
    QPointer<pf::TableView> _table;
};
