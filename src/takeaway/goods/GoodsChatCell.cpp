/*
 * Builds a fixed goods card wholly in its constructor: the backgrounds go in first, then the
 * picture, the name and the price line. The frames are the constants below and nothing is measured
 * or moved later, so a change of row height or text size means changing those constants too.
 */
#include "takeaway/goods/GoodsChatCell.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

namespace {
constexpr QRectF kCard{0, 0, 320, GoodsChatCell::kHeight};
constexpr QRectF kPicture{12, 6, 59, 59};
constexpr QRectF kName{77, 6, 200, 35};
constexpr QRectF kPrice{77, 46, 306, 15};
constexpr char kTextColour[] = "989898";
constexpr char kPriceColour[] = "f34a2f";
// The sample goods the card shows.
constexpr char kSampleName[] = "招牌香辣鸡腿饭";
constexpr double kSamplePrice = 12;
constexpr double kSampleFormerPrice = 15;
}  // namespace

GoodsChatCell::GoodsChatCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    L::imageView(contentView(), kCard, L::rowBackground(QStringLiteral("com_bg_list_2_normal.png")));
    const pf::Image pressed = L::rowBackground(QStringLiteral("com_bg_list_2_pressed.png"));
    L::imageView(contentView(), QRectF(QPointF(0, 0), pressed.size()), pressed);

    _imageView = L::imageView(contentView(), kPicture, L::picture(QStringLiteral("com_bg__img_normal.png")));
    _imageView->setUserInteractionEnabled(true);

    _nameLabel = L::label(contentView(), kName, 14, kTextColour);
    _nameLabel->setBackgroundColor(Qt::transparent);
    _nameLabel->setNumberOfLines(2);
    _nameLabel->setText(QString::fromUtf8(kSampleName));

    _priceLabel = L::label(contentView(), kPrice, 13, kTextColour);
    _priceLabel->setBackgroundColor(Qt::transparent);
    const QString now = TakeawayText::price(kSamplePrice);
    const QString before = TakeawayText::price(kSampleFormerPrice);
    // The two-argument form of arg fills both places in one pass, so a percent sign in the first
    // price can't be taken for a place marker.
    _priceLabel->setText(QStringLiteral("%1  %2").arg(now, before));
    pf::Label::Run struck;
    // Runs are counted in characters of the joined text, so the former price starts after the
    // current one and the format's two spaces. With a current price of 3 characters the struck run
    // starts at 5; a different gap in the format needs a different number here.
    struck.start = int(now.size()) + 2;
    struck.length = int(before.size());
    struck.strikeThrough = true;
    _priceLabel->setRuns({L::run(0, int(now.size()), L::hex(kPriceColour)), struck});
}

#include "moc_GoodsChatCell.cpp"
