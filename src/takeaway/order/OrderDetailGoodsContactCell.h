#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A caption and a value of an order's goods block: the delivery address or the receiving person.
class OrderDetailGoodsContactCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderDetailGoodsContactCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // The row height for a value: its height in 14 pt within 170, plus 16, at least 33.
    static double heightForValue(const QString& value);

    void setCaption(const QString& caption);
    void setValue(const QString& value);
    QString caption() const;
    QString value() const;
    bool showLine() const { return _showLine; }
    void setShowLine(bool show);

    void layoutSubviews() override;

private:
    bool _showLine = true;
    pf::Label* _captionLabel = nullptr;
    pf::Label* _valueLabel = nullptr;
    pf::ImageView* _lineView = nullptr;
};
