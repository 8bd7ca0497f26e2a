#pragma once

#include "platform/Label.h"

#include <QList>
#include <QString>

// The texts the takeaway rows share: star ratings, prices and the shop lines, each with the
// coloured (and sized) runs a label draws them with.
namespace TakeawayText {

struct Styled {
    QString text;
    QList<pf::Label::Run> runs;
};

// "★★★★★".
QString stars();
// A rating cut into 0 to 5 (records outside it show no more than five red stars and never fewer
// than none).
int clampedStars(int score);
// The five stars with the first score of them in the star colour; with a font, the stars take it.
Styled starText(int score, const QFont* starFont = nullptr);
// "¥%2.2f", and "¥ %2.2f" with a blank after the sign.
QString price(double yuan);
QString spacedPrice(double yuan);
// The stars and, when there are comments, " (n)" after them.
Styled shopComment(int star, int commentCount, const QFont* starFont = nullptr);
// "起送 : ¥x.xx   送餐时间 : n`" with both values in the price colour.
Styled shopInfo(double deliveryFloorAmount, int deliveryMinutes);
// "特色 : …".
QString shopFeature(const QString& feature);
// The open state of a shop: "营业中..." for status 0, else "已停业".
QString shopState(int status);
// The price line of every goods row and page: the price, two blanks, the struck-through former
// price, two blanks and "n人购买" (nothing for none), each in its colour; with fonts, in their
// sizes too, the strike line then a lighter grey.
Styled goodsPriceLine(double currentPrice, double originalPrice, qint64 soldOrderCount, bool fonts);
// A one-line label that shrinks its text, styling and all, to fit its width.
void shrinkToFit(pf::Label* label);

}  // namespace TakeawayText
