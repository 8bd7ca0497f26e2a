#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "kit/GXController.h"
#include "kit/GXRefreshTable.h"
#include "kit/GXSearchBar.h"

#include <QPointer>

// "发现圈子": a keyword bar over the circle categories with their counts. A search opens the
// results with the bar's text as typed; a category opens its circles. The categories are one
// list a pull-down loads again; an empty or refused answer keeps what was shown.
class GXCircleFind3Controller final : public GXController, public GXSearchBarDelegate {
    Q_OBJECT
public:
    using List = GXRefreshTable<GXCircleClassification>;

    explicit GXCircleFind3Controller(QObject* parent = nullptr);
    ~GXCircleFind3Controller() override;

    List* list() const { return _list; }
    const QList<GXCircleClassification>& arrClassify() const;
    GXSearchBar* searchBar() const { return _searchBar; }
    // "%@( %d )" of a category.
    static QString rowTitle(const GXCircleClassification& category);

    void searchBarSearchButtonClicked(GXSearchBar* bar) override;
    void textFieldDidBeginEditing(pf::TextField*) override;
    void textFieldDidEndEditing(pf::TextField*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void open(const GXCircleClassification& category);

    QPointer<List> _list;
    QPointer<GXSearchBar> _searchBar;
};
