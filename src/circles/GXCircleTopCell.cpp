/*
 * Shows one sticky post as a row with two lines of text and two marks. The constructor creates the
 * four subviews from fixed metrics and adds them to the content view, and setStickModel chooses
 * the texts and toggles the essence mark. The circle's name is kept apart from the post and serves
 * as fallback text, so it must be set before the post is.
 */
#include "circles/GXCircleTopCell.h"

#include "circles/CircleMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

using namespace CircleMetrics;

GXCircleTopCell::GXCircleTopCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    _titleLabel = new pf::Label(QRectF(kTopTitleX, kTopTitleY, kTopTitleW, kTopTitleH));
    _titleLabel->setFont(pf::Font::systemFont(kTopTitleFont));
    _titleLabel->setBackgroundColor(Qt::transparent);
    _descLabel = new pf::Label(QRectF(kTopTitleX, kTopDescY, kTopTitleW, kTopDescH));
    _descLabel->setFont(pf::Font::systemFont(kTopDescFont));
    _descLabel->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kTopDescColour)));
    _descLabel->setBackgroundColor(Qt::transparent);
    _essenceIcon = new pf::ImageView(QRectF(kTopEssenceX, kTopIconY, kTopIconSize, kTopIconSize));
    _essenceIcon->setImage(pf::Image::named(QString::fromLatin1(kTopEssenceImage)));
    _stickIcon = new pf::ImageView(QRectF(kTopStickX, kTopIconY, kTopIconSize, kTopIconSize));
    _stickIcon->setImage(pf::Image::named(QString::fromLatin1(kTopStickImage)));
    // The casts give the braced list one element type; labels and image views together would not
    // deduce one.
    for (pf::View* v : {static_cast<pf::View*>(_titleLabel), static_cast<pf::View*>(_descLabel),
                        static_cast<pf::View*>(_essenceIcon), static_cast<pf::View*>(_stickIcon)})
        contentView()->addSubview(v);
}

void GXCircleTopCell::setStickModel(const GXCircleStickModel& model) {
    _stickModel = model;
    const QString title = model.title;
    const QString content = model.content;
    if (!title.isEmpty()) {
        _titleLabel->setText(title);
        _descLabel->setText(content);
    } else {
        // The name is read at this moment, so a later setCircleName does not alter the text. With
        // the name "Tea" and neither title nor content, the line reads "<Tea>置顶帖子".
        _titleLabel->setText(!content.isEmpty() ? content : QStringLiteral("<%1>置顶帖子").arg(_circleName));
        _descLabel->setText(QString());
    }
    // Assigned on every call, so a reused row both gains and loses the mark. The sticky mark is
    // left as the constructor set it.
    _essenceIcon->setHidden(!model.isEssence);
}

void GXCircleTopCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // The inset comes off both sides: with an inset of 5, a row 320 wide gets backgrounds at x 5
    // that are 310 wide.
    const QRectF inset(kTopBackgroundInset, 0, bounds().width() - 2 * kTopBackgroundInset, bounds().height());
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);
}

#include "moc_GXCircleTopCell.cpp"
