#pragma once

#include "platform/View.h"

#include <QFont>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A small icon followed by one line of text (the time and view count of list rows).
class IconTextView final : public pf::View {
    Q_OBJECT
public:
    explicit IconTextView(const QRectF& frame = {});

    static QFont defaultTextFont();

    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::Label* labText() const { return _labText; }

    void layoutSubviews() override;

private:
    pf::ImageView* _ivIcon;
    pf::Label* _labText;
};
