#pragma once

#include "platform/Label.h"

// A label whose text sits at the top, the middle or the bottom of its bounds.
class UCTimeTableLabel final : public pf::Label {
    Q_OBJECT
public:
    enum VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };
    explicit UCTimeTableLabel(const QRectF& frame = {}, QWidget* parent = nullptr);

    int verticalAlignment() const { return _verticalAlignment; }
    void setVerticalAlignment(int alignment);
    // Where the text is drawn inside bounds for a text of the given height.
    static QRectF textRectForBounds(const QRectF& bounds, double textHeight, int alignment);
    // Every line of the text, wrapped at the bounds' width from the top of where it is drawn: lines
    // past the bounds are cut, with no "…".
    Drawn drawn() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _verticalAlignment = Middle;
};
