#pragma once

#include "platform/TableViewCell.h"

// A row of the year picker: the year centred in grey, white on the dark selected background, with
// a hairline along the bottom.
class CellYear final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "cellyear";

    explicit CellYear(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                      QWidget* parent = nullptr);
    static CellYear* cellWithReuseIdentifier(const QString& reuseIdentifier);

    pf::View* separator() const { return _separator; }

protected:
    void layoutSubviews() override;

private:
    pf::View* _separator = nullptr;
};
