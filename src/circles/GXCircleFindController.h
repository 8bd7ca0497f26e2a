/*
 * Declares a controller that serves as data source and delegate of its own table, holding the
 * category list by value and its views through guarded pointers.
 */
#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "kit/GXController.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextField.h"

#include <QPointer>

// The older "发现圈子" of the grid root: a search field (trimmed text; a blank one opens nothing)
// and the circle categories as "%@(%d)". Nothing in the live tab opens it.
class GXCircleFindController final : public GXController,
                                     public pf::TableViewDataSource,
                                     public pf::TableViewDelegate {
    Q_OBJECT
public:
    explicit GXCircleFindController(QObject* parent = nullptr);
    ~GXCircleFindController() override;

    // Refers to the live member, so a later answer changes what the caller sees; copy it to keep a
    // snapshot.
    const QList<GXCircleClassification>& categories() const { return _categories; }
    pf::TextField* textField() const { return _textField; }
    pf::Button* searchButton() const { return _searchButton; }
    pf::TableView* table() const { return _table; }

    void downloadClassification();
    void search();

    // One row for each category, whatever the section, so the count follows _categories as soon as
    // a reply adds to it.
    int numberOfRows(pf::TableView* tableView, int section) override { return int(_categories.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 50; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QList<GXCircleClassification> _categories;
    // The three view pointers are null until loadView has run and turn null again when the views
    // are destroyed, so callers of the accessors must check.
    QPointer<pf::TextField> _textField;
    QPointer<pf::Button> _searchButton;
    QPointer<pf::TableView> _table;
    // Requests started and not yet answered. Each stands for one shown activity indicator.
    int _running = 0;
};
