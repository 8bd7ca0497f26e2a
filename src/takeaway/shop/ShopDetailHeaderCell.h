#pragma once

#include "commerce/ShopMenu.h"
#include "kit/GXCell.h"
#include "kit/GXMarkupLabel.h"

#include <QPointer>

#include <memory>

// Hears the link of a category heading.
class ShopDetailHeaderCellDelegate {
public:
    virtual ~ShopDetailHeaderCellDelegate() = default;
    // The category's id (its low 32 bits) and name.
    virtual void didClickCategory(qint64 categoryId, const QString& title) = 0;
};

// A menu category's heading on the shop page: its name between dashes and, when it has goods, a
// link to the category's full list.
class ShopDetailHeaderCell final : public GXCell, public GXMarkupLabelDelegate {
    Q_OBJECT
public:
    explicit ShopDetailHeaderCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const commerce::ShopMenu::Category& shopCategory() const { return _shopCategory; }
    void setShopCategory(const commerce::ShopMenu::Category& category);
    // Not owned.
    ShopDetailHeaderCellDelegate* delegate() const { return _delegate; }
    void setDelegate(ShopDetailHeaderCellDelegate* delegate) { _delegate = delegate; }
    GXMarkupLabel* titleLabel() const { return _titleLabel; }

    void markupLabelDidSelectLink(GXMarkupLabel* label, const QString& link) override;

private:
    commerce::ShopMenu::Category _shopCategory;
    ShopDetailHeaderCellDelegate* _delegate = nullptr;
    GXMarkupLabel* _titleLabel;
};
