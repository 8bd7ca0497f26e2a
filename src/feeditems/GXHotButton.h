#pragma once

#include "platform/View.h"

#include <QFont>
#include <QString>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A flame icon followed by a short count.
class GXHotButton final : public pf::View {
    Q_OBJECT
public:
    explicit GXHotButton(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::ImageView* imgview() const { return _imgview; }
    pf::Label* label() const { return _label; }
    QString title() const { return _title; }
    void setTitle(const QString& title);
    // The text's width in the font plus 11 (11 for no text).
    static double widthForTitle(const QString& title, const QFont& font);

    void layoutSubviews() override;

private:
    pf::ImageView* _imgview;
    pf::Label* _label;
    QString _title;
};
