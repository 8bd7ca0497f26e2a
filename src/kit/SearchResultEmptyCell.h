#pragma once

#include "kit/GXCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The row an empty list or search shows: a picture and a centred title under it, moved down by the
// offset the list chooses.
class SearchResultEmptyCell : public GXCell {
    Q_OBJECT
public:
    explicit SearchResultEmptyCell(const QString& reuseIdentifier = QStringLiteral("emptyCell"));

    void setTitle(const QString& title);
    QString title() const;
    void setOffset(double offset);
    double offset() const { return _offset; }

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::ImageView* imageView() const { return _imageView; }

protected:
    void layoutSubviews() override;

private:
    pf::ImageView* _imageView = nullptr;
    pf::Label* _titleLabel = nullptr;
    double _offset = 0;
};
