#pragma once

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/View.h"

#include <QPointer>

// A section header of the message page: a bar picture with its text on the bottom 25 points.
class NewsTableHeadView final : public pf::View {
    Q_OBJECT
public:
    explicit NewsTableHeadView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::ImageView* ivbg() const { return _ivbg; }
    pf::Label* labText() const { return _labText; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::ImageView> _ivbg;
    QPointer<pf::Label> _labText;
};
