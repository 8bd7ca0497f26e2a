#pragma once

#include "kit/GXCell.h"

#include <QList>
#include <QString>
#include <QVariant>

class GXImgView;
namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The points card of the level page: the level on the badge, a progress bar filled to ratio,
// the points and "/" with the next level's points.
class GradeCell final : public GXCell {
    Q_OBJECT
public:
    explicit GradeCell(const QString& reuseIdentifier = QStringLiteral("gradecellid"));

    // The fill for points score of a level ending at limit: their quotient (at most 1) when both
    // are plain non-negative numbers and limit is not 0, else nothing.
    static std::optional<double> ratioFor(const QVariant& score, const QVariant& limit);

    pf::ImageView* ivBar() const { return _ivBar; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::ImageView* ivMedal() const { return _ivMedal; }
    pf::Label* labLevel() const { return _labLevel; }
    pf::ImageView* ivAll() const { return _ivAll; }
    pf::ImageView* ivRatio() const { return _ivRatio; }
    pf::Label* labGrade() const { return _labGrade; }
    pf::Label* labAll() const { return _labAll; }
    double ratio() const { return _ratio; }
    void setRatio(double ratio);

    void layoutSubviews() override;

private:
    pf::ImageView* _ivBar = nullptr;
    pf::Label* _labTitle = nullptr;
    pf::ImageView* _ivMedal = nullptr;
    pf::Label* _labLevel = nullptr;
    pf::ImageView* _ivAll = nullptr;
    pf::ImageView* _ivRatio = nullptr;
    pf::Label* _labGrade = nullptr;
    pf::Label* _labAll = nullptr;
    double _ratio = 0;
};

// A description row of the level page: its text and a disclosure arrow.
class LevelCell final : public GXCell {
    Q_OBJECT
public:
    explicit LevelCell(const QString& reuseIdentifier = QStringLiteral("levelcellid"));
    pf::ImageView* ivArrow() const { return _ivArrow; }
    void layoutSubviews() override;

private:
    pf::ImageView* _ivArrow = nullptr;
};

// The medal card of the level page: "我的勋章" over the icons of the medals held, five a line.
class CellMyMedal final : public GXCell {
    Q_OBJECT
public:
    explicit CellMyMedal(const QString& reuseIdentifier = QStringLiteral("medalcellid"));

    // 0 for no medals, else 56 a line of five plus the bar and a margin.
    static double heightForMedas(const QList<QVariant>& medals);

    const QList<QVariant>& arrMedals() const { return _arrMedals; }
    void setArrMedals(const QList<QVariant>& medals);
    // One icon view per medal, in order.
    void refresh();
    const QList<GXImgView*>& arrViews() const { return _arrViews; }
    pf::ImageView* ivBar() const { return _ivBar; }
    pf::Label* labTitle() const { return _labTitle; }

    void layoutSubviews() override;

private:
    QList<QVariant> _arrMedals;
    QList<GXImgView*> _arrViews;
    pf::ImageView* _ivBar = nullptr;
    pf::Label* _labTitle = nullptr;
};
