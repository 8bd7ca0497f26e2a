#pragma once

#include "platform/ScrollViewDelegate.h"
#include "platform/TableViewCell.h"

namespace pf {
class Button;
class Label;
class ScrollView;
}  // namespace pf

// The owner of swipe rows (receiving persons, delivery addresses).
class OrderAddressCellDelegate {
public:
    virtual ~OrderAddressCellDelegate() = default;
    // The row has just slid its buttons open.
    virtual void addressCellOpen(int index) = 0;
    // The row was tapped.
    virtual void addressCellTapped(int index) = 0;
};

// A row whose white strip the user swipes left to reveal "编辑" and "删除". At rest the strip is
// closed (0) or open (140); a tap anywhere on it is reported to the owner.
class OrderSwipeCell : public pf::TableViewCell, public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    OrderSwipeCell(const QString& reuseIdentifier, double height);
    ~OrderSwipeCell() override;

    pf::ScrollView* container() const { return _container; }
    pf::Button* editButton() const { return _editButton; }
    pf::Button* deleteButton() const { return _deleteButton; }
    int index() const { return _index; }
    void setIndex(int index) { _index = index; }
    OrderAddressCellDelegate* delegate() const { return _delegate; }
    void setDelegate(OrderAddressCellDelegate* delegate) { _delegate = delegate; }
    // The strip is moved right of its rest position (its buttons show).
    bool isShowingEdit() const;
    // Slides the buttons shut.
    void closeEdit(bool animated = true);
    // The strip comes to rest: open past 50 points, else closed.
    void settle();

    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;

protected:
    pf::ScrollView* _container = nullptr;
    pf::Button* _editButton = nullptr;
    pf::Button* _deleteButton = nullptr;
    int _index = 0;
    OrderAddressCellDelegate* _delegate = nullptr;
};

// A receiving person's row: the name on the left, the number on the right.
class OrderPersonCell final : public OrderSwipeCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 48;
    explicit OrderPersonCell(const QString& reuseIdentifier = QStringLiteral("contactCell"));

    void setName(const QString& name, const QString& phone);
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* phoneLabel() const { return _phoneLabel; }

private:
    pf::Label* _nameLabel = nullptr;
    pf::Label* _phoneLabel = nullptr;
};
