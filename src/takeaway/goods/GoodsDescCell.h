#pragma once

#include "kit/GXCell.h"

#include <functional>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The goods page's introduction row: "-商品介绍-", the short introduction (at most 100
// characters) followed by " >> 查看更多", and the heading "-购买须知-" at its foot. A new text
// reports the row's height (the text's height and 65) through onHeight.
class GoodsDescCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsDescCell(const QString& reuseIdentifier = QStringLiteral("goodsDescCell"),
                           QWidget* parent = nullptr);

    const QString& descStr() const { return _descStr; }
    // Whether the row was given its text.
    bool hasText() const { return _hasText; }
    void setDescStr(const QString& text);
    double descHeight() const { return _descHeight; }
    void setDescHeight(double height);
    std::function<void(double height)> onHeight;

    pf::Label* webView() const { return _webView; }
    pf::Label* titleLabel2() const { return _titleLabel2; }

private:
    QString _descStr;
    bool _hasText = false;
    double _descHeight = 0;
    pf::Label* _webView = nullptr;
    pf::Label* _titleLabel2 = nullptr;
    pf::View* _lineView2 = nullptr;
};
