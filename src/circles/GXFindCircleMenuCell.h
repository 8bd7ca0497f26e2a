#pragma once

#include "kit/GXCell.h"

namespace pf {
class Label;
}

// A category row of the find screen: name with its count, description and a bottom line.
class GXFindCircleMenuCell final : public GXCell {
    Q_OBJECT
public:
    explicit GXFindCircleMenuCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    void setName(const QString& name, const QString& desc);
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* descLabel() const { return _descLabel; }

private:
    pf::Label* _nameLabel;
    pf::Label* _descLabel;
};
