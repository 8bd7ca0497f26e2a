#pragma once

#include <QString>
#include <QVariant>

// One sticky post of a circle.
struct GXCircleStickModel {
    bool isEssence = false;
    QString content;  // null when the reply has none
    QString postId;
    QString title;

    static GXCircleStickModel stickPostFromDic(const QVariant& dic);
    // Equal only when content, post id and title are present and equal in both and the essence
    // marks agree; the same object is always equal to itself.
    bool isEqualToStickModel(const GXCircleStickModel& other) const;
};
