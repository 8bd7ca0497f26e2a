#pragma once

#include "commerce/Goods.h"
#include "kit/GXRefreshTable.h"
#include "platform/View.h"
#include "takeaway/TakeawayPageList.h"
#include "takeaway/ZuzOraAlertView.h"

#include <QPointer>

#include <memory>

class GoodsDetailViewDelegate;

// The first page of a goods page: the pictures, the name, the prices with the buy and add
// buttons and the stock, the introduction, the shop's name, address and telephone, and the
// purchase notes. The page's sections are the rows of the kit's refresh table whose loader asks the
// page for the goods; a pull-down loads them again 0.5 s later.
class GoodsDetailView final : public pf::View, public ZuzOraAlertViewDelegate, public TakeawayPageSections {
    Q_OBJECT
public:
    explicit GoodsDetailView(const QRectF& frame, QWidget* parent = nullptr);
    ~GoodsDetailView() override;

    GoodsDetailViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GoodsDetailViewDelegate* delegate) { _delegate = delegate; }

    const std::shared_ptr<const commerce::Goods>& productItem() const { return _productItem; }

    // A section of the page and the goods it shows.
    struct Part {
        int section = 0;
        std::shared_ptr<const commerce::Goods> goods;
    };
    using List = GXRefreshTable<Part>;
    List* list() const { return _list; }
    // Loads the goods again (what a pull-down does at once).
    void reload() { _list->load(); }
    double descHeight() const { return _descHeight; }
    double shouldKnowHeight() const { return _shouldKnowHeight; }
    const QString& descStr() const { return _descStr; }
    const QString& infoStr() const { return _infoStr; }
    // The telephone sheet while it is open.
    ZuzOraAlertView* phoneSheet() const { return _phoneSheet; }

    // The buttons of the price row and the shop's telephone.
    void purchurse();
    void cartButtonClick();
    void callShop();
    void didClickAlertButton(int index) override;

    void layoutSubviews() override;

private:
    void setProductItem(std::shared_ptr<const commerce::Goods> goods);
    int rowsInSection(int section) const override;
    pf::TableViewCell* cellAt(pf::TableView* table, const pf::IndexPath& at) override;
    double heightAt(const pf::IndexPath& at) const override;
    double headerHeightOf(int section) const override;
    pf::View* headerOf(int section) const override;
    void tappedAt(const pf::IndexPath& at) override;
    void goodDescReloadHeight(double height);
    void goodShouldKnowReloadHeight(double height);
    QStringList phoneNumbers() const;
    void call(const QString& number);

    List* _list = nullptr;
    GoodsDetailViewDelegate* _delegate = nullptr;
    std::shared_ptr<const commerce::Goods> _productItem;
    QString _descStr;
    QString _infoStr;
    double _descHeight = 20;
    double _shouldKnowHeight = 40;
    QPointer<ZuzOraAlertView> _phoneSheet;
};
