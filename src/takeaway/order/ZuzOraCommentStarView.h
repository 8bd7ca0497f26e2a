#pragma once

#include "platform/View.h"

#include <QList>

namespace pf {
class ImageView;
}

// Five stars in a row, 25 points apart; a tap lights the stars up to the one under the finger.
class ZuzOraCommentStarView final : public pf::View {
    Q_OBJECT
public:
    explicit ZuzOraCommentStarView(const QRectF& frame = {}, QWidget* parent = nullptr);

    int starCount() const { return _starCount; }
    void setStarCount(int count);
    // A tap at x in the row (what the tap recogniser calls).
    void tapAt(double x);
    const QList<pf::ImageView*>& starArray() const { return _starArray; }

private:
    QList<pf::ImageView*> _starArray;
    int _starCount = 0;
};
