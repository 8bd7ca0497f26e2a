#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class Label;
}

// A label and value row of a live event's intro ("主办方", "地    点", "宿    舍") on a grouped
// background (0 single, 1 up, 2 middle, 3 down).
class GXDirectInfoCell : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit GXDirectInfoCell(const QString& reuseIdentifier = QStringLiteral("infoCell"));

    virtual pf::Label* nameLabel() const { return _nameLabel; }
    virtual pf::Label* valueLabel() const { return _valueLabel; }
    int cellBgType() const { return _cellBgType; }
    void setCellBgType(int type);

    void layoutSubviews() override;

private:
    pf::Label* _nameLabel = nullptr;
    pf::Label* _valueLabel = nullptr;
    int _cellBgType = 0;
};

// The start and end of the event on two lines.
class GXDirectTwoLineCell final : public GXDirectInfoCell {
    Q_OBJECT
public:
    explicit GXDirectTwoLineCell(const QString& reuseIdentifier = QStringLiteral("twoLineCell"));
    pf::Label* nameLabel() const override { return _twoLineName; }
    pf::Label* valueLabel() const override { return _twoLineValue; }

private:
    pf::Label* _twoLineName = nullptr;
    pf::Label* _twoLineValue = nullptr;
};

// The event's description, as high as its text.
class GXDirectDescCell final : public GXDirectInfoCell {
    Q_OBJECT
public:
    explicit GXDirectDescCell(const QString& reuseIdentifier = QStringLiteral("descCell"));
    // The text's height in the row (16 pt, 280 wide); 0 without a text.
    static double textHeight(const QString& text);
    void setDesc(const QString& desc);
    QString desc() const { return _desc; }
    pf::Label* descLabel() const { return _descLabel; }

private:
    QString _desc;
    pf::Label* _descLabel = nullptr;
};
