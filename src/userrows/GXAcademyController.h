#pragma once

#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "router/GXScreenRegistry.h"
#include "session/GXAcademy.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

// "选择院系": the departments of a school, loaded at every opening; a tap hands the department to
// academyBlock, keeps it as the choice, runs chosenBlock and closes the picker. The back button
// hands nothing back. An opener of another feature passes chosenBlock among the values and reads
// chosenCode and chosenName in it.
class GXAcademyController final : public GXController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString schoolid READ schoolid WRITE setSchoolid)
    Q_PROPERTY(QString initAcademyid READ initAcademyid WRITE setInitAcademyid)
    Q_PROPERTY(GXScreenBlock chosenBlock READ chosenBlock WRITE setChosenBlock)
    Q_PROPERTY(QVariant chosenCode READ chosenCode)
    Q_PROPERTY(QVariant chosenName READ chosenName)
public:
    explicit GXAcademyController(QObject* parent = nullptr);
    ~GXAcademyController() override;

    std::function<void(const GXAcademy&)> academyBlock;
    QString schoolid() const { return _schoolid; }
    void setSchoolid(const QString& code) { _schoolid = code; }
    QString initAcademyid() const { return _initAcademyid; }
    void setInitAcademyid(const QString& code) { _initAcademyid = code; }
    GXScreenBlock chosenBlock() const { return _chosenBlock; }
    void setChosenBlock(GXScreenBlock block) { _chosenBlock = std::move(block); }
    QVariant chosenCode() const { return _chosen.code; }
    QVariant chosenName() const { return _chosen.name; }
    const QList<GXAcademy>& arrAcademy() const { return _arrAcademy; }
    std::optional<pf::IndexPath> lastSelected() const { return _lastSelected; }
    pf::TableView* table() const { return _table; }

    void downloadAcademy();

    int numberOfRows(pf::TableView*, int) override { return int(_arrAcademy.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 50; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<pf::TableView> _table;
    QList<GXAcademy> _arrAcademy;
    QString _schoolid;
    QString _initAcademyid;
    std::optional<pf::IndexPath> _lastSelected;
    GXAcademy _chosen;
    GXScreenBlock _chosenBlock;
    int _progressShown = 0;
};
