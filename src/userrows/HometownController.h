#pragma once

#include "kit/GXController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "services/GXDistrict.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class DatabaseManager;

// The header of a district group: its name and an arrow that points down while the group is open.
// A tap flips the state and reports it.
class TableHeader final : public pf::View {
    Q_OBJECT
public:
    explicit TableHeader(const QRectF& frame = {});

    bool showing() const { return _showing; }
    void setShowing(bool showing);
    void setTappedBlock(std::function<void(bool)> block) { _tappedBlock = std::move(block); }
    void clicked();

    pf::Button* button() const { return _button; }
    pf::ImageView* ivbg() const { return _ivbg; }
    pf::Label* labText() const { return _labText; }
    pf::ImageView* ivAccessory() const { return _ivAccessory; }

    void layoutSubviews() override;

private:
    bool _showing = false;
    std::function<void(bool)> _tappedBlock;
    pf::ImageView* _ivbg = nullptr;
    pf::Label* _labText = nullptr;
    pf::ImageView* _ivAccessory = nullptr;
    pf::Button* _button = nullptr;
};

// "选择地区": the districts of the district database, grouped under their province (every group
// open at first). A tap on a district hands it to the opener and goes back.
class HometownController final : public GXController,
                                 public pf::TableViewDataSource,
                                 public pf::TableViewDelegate {
    Q_OBJECT
public:
    explicit HometownController(QObject* parent = nullptr);
    ~HometownController() override;

    void setCompletionBlock(std::function<void(const GXDistrict&)> block) {
        _completionBlock = std::move(block);
    }
    pf::TableView* table() const { return _table; }
    const QList<std::shared_ptr<GXDistrict>>& arrDistrict() const { return _arrDistrict; }
    const QList<bool>& arrShowing() const { return _arrShowing; }

    // The top-level districts of the database with the districts directly under them; a district
    // further down, or whose parent is unknown, is left out.
    static QList<std::shared_ptr<GXDistrict>> districtData(const DatabaseManager& database);
    // The district of a row.
    const GXDistrict& districtAt(const pf::IndexPath& indexPath) const;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 50; }
    double heightForHeader(pf::TableView*, int) override { return 25; }
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::function<void(const GXDistrict&)> _completionBlock;
    QPointer<pf::TableView> _table;
    QList<std::shared_ptr<GXDistrict>> _arrDistrict;
    QList<bool> _arrShowing;
};
