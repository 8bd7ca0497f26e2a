#pragma once

#include "commerce/Goods.h"
#include "kit/GXPagedList.h"
#include "kit/GXSearchBar.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/goods/ShopHotItemView.h"

#include <QPointer>

#include <memory>

namespace pf {
class Label;
class View;
}  // namespace pf

// The takeaway search: restaurants (mode 0) or dishes (mode 1) by a keyword. While no keyword is
// typed the mode's hot words float as a cloud; a search or a hot word lists the results page by
// page. A restaurant opens its shop page, a dish its goods page, and a dish's button puts it into
// the cart. Each mode keeps its own result list, so an answer of one mode never lands in the
// other's, and a new search drops the answers of the one before.
class ShopSearchController final : public ZuzOraCommenController,
                                   public GXSearchBarDelegate,
                                   public ShopHotItemViewDelegate,
                                   public ZuzOraAlertViewDelegate {
    Q_OBJECT
public:
    using Shop = std::shared_ptr<const commerce::Shop>;
    using Dish = std::shared_ptr<const commerce::Goods>;
    using ShopList = GXPagedList<Shop>;
    using DishList = GXPagedList<Dish>;

    explicit ShopSearchController(QObject* parent = nullptr);
    ~ShopSearchController() override;

    int selectedTitleIndex() const { return _selectedTitleIndex; }
    ShopList* shopList() const { return _shopList; }
    DishList* goodsList() const { return _goodsList; }
    GXSearchBar* searchBar() const { return _searchBar; }
    ShopHotItemView* itemView() const { return _itemView; }
    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* subTitleLabel() const { return _subTitleLabel; }
    pf::View* tableContainer() const { return _tableContainer; }
    ZuzOraAlertView* alertView() const { return _alertView; }

    // The hot words of the mode (a fresh load after a failure too).
    void loadData(bool fresh) override;
    // Searches the typed keyword in the current mode: from the start or the next page.
    void search(bool refresh);
    // Opens the mode chooser.
    void openModeChooser();
    void purchaseButtonClick(pf::Button* button);

    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void didClickHotItem(const QString& word) override;
    void resignSearchField() override;
    void didClickAlertButton(int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    GXPagedListBase* currentList() const;
    void showResults();
    void applyMode();
    bool online();

    int _selectedTitleIndex = 0;
    ShopList* _shopList = nullptr;
    DishList* _goodsList = nullptr;
    // The hot-word load whose answer is awaited; earlier answers are dropped.
    quint64 _hotWordsSeq = 0;
    QPointer<GXSearchBar> _searchBar;
    QPointer<ShopHotItemView> _itemView;
    pf::Label* _titleLabel = nullptr;
    pf::Label* _subTitleLabel = nullptr;
    pf::View* _tableContainer = nullptr;
    QPointer<ZuzOraAlertView> _alertView;
};
