#pragma once

#include "commerce/Goods.h"
#include "kit/GXPagedList.h"
#include "takeaway/ZuzOraCommenController.h"

#include <memory>

class GoodsCategoryCell;

// The paged goods of a shop: all of its goods (shopId) or those of one of its goods lists
// (categoryId); shop mode wins when both are set. A row opens the goods page; its button puts one
// piece into the server cart, enabled while the shop takes orders.
class GoodsCategoryController final : public ZuzOraCommenController {
    Q_OBJECT
    Q_PROPERTY(qint64 shopId READ shopId WRITE setShopId)
    Q_PROPERTY(qint64 categoryId READ categoryId WRITE setCategoryId)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool shopOpen READ shopOpen WRITE setShopOpen)
public:
    using Row = std::shared_ptr<const commerce::Goods>;
    using List = GXPagedList<Row>;

    explicit GoodsCategoryController(QObject* parent = nullptr);
    ~GoodsCategoryController() override;

    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 id) { _shopId = id; }
    qint64 categoryId() const { return _categoryId; }
    void setCategoryId(qint64 id) { _categoryId = id; }
    bool shopOpen() const { return _shopOpen; }
    void setShopOpen(bool open) { _shopOpen = open; }

    List* list() const { return _list; }
    // The goods the server counts, as the last page announced.
    int totalCount() const { return _list ? int(_list->announcedTotal().value_or(0)) : 0; }

    void loadData(bool fresh) override;
    // The add-to-cart tap of a row.
    void goodsPurchase(GoodsCategoryCell* cell);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void openGoods(const Row& goods);

    qint64 _shopId = 0;
    qint64 _categoryId = 0;
    bool _shopOpen = false;
    List* _list = nullptr;
};
