#pragma once

#include "kit/GXCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The row an empty list or search shows: a cloud picture with the text laid inside it. The list
// may move the picture (with its text) down to another top edge and change the text.
class SearchResultEmptyCell : public GXCell {
    Q_OBJECT
public:
    static constexpr double kDefaultOffset = 111;

    explicit SearchResultEmptyCell(const QString& reuseIdentifier = QStringLiteral("emptyCell"));

    void setTitle(const QString& title);
    QString title() const;
    // The picture's top edge; it keeps its x and size.
    void setOffset(double offset);
    double offset() const { return _offset; }

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::ImageView* imageView() const { return _imageView; }

protected:
    void layoutSubviews() override;

private:
    pf::ImageView* _imageView = nullptr;
    pf::Label* _titleLabel = nullptr;
    double _offset = kDefaultOffset;
};
