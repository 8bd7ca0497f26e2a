/*
 * Shows a shortened introduction whose height the host controls. setDescStr sets the text,
 * measures it and reports the row height needed; setDescHeight, called with the height the row is
 * given, places the text, the foot heading and the closing line. Setting the text moves no view by
 * itself.
 */
#include "takeaway/goods/GoodsDescCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

namespace {

namespace GM = TakeawayGoodsMetrics;

pf::Label* heading(pf::View* parent, const QRectF& frame, const QString& text) {
    auto* l = new pf::Label(frame, parent);
    l->setFont(pf::Font::systemFont(14));
    l->setTextColor(GoodsRowLook::hex("f2482f"));
    l->setTextAlignment(pf::TextAlignment::Center);
    l->setText(text);
    return l;
}

}  // namespace

GoodsDescCell::GoodsDescCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    heading(contentView(), QRectF(0, 13, 320, 15), QStringLiteral("-商品介绍-"));
    auto* line = new pf::ImageView(QRectF(7.5, 31, 305, 3), contentView());
    line->setImage(pf::Image::named(QStringLiteral("com_item_line")));
    _webView = new pf::Label(QRectF(7, 31, 306, 80), contentView());
    _webView->setFont(pf::Font::systemFont(13));
    _webView->setTextColor(GoodsRowLook::hex("94825e"));
    _webView->setNumberOfLines(0);
    _titleLabel2 = heading(contentView(), QRectF(0, 0, 320, 15), QStringLiteral("-购买须知-"));
    _lineView2 = new pf::View(QRectF(7, 0, 306, 1), contentView());
    _lineView2->setBackgroundColor(GoodsRowLook::hex("f3492f"));
}

// Stores the shortened text, so descStr does not return the full one. An empty text still marks
// the row as given and still shows the link words.
void GoodsDescCell::setDescStr(const QString& text) {
    _hasText = true;
    _descStr = text.size() > GM::kSummaryLimit ? text.left(GM::kSummaryLimit) : text;
    // The introduction, then " >> " and the link text in the link's own colour.
    const QString link = QStringLiteral("查看更多");
    const QString shown = _descStr + QStringLiteral(" >> ") + link;
    _webView->setText(shown);
    pf::Label::Run run;
    // The link is the tail of the shown text. An introduction cut to 100 characters makes 108 in
    // all, with the run starting at 104 and 4 long.
    run.start = int(shown.size() - link.size());
    run.length = int(link.size());
    run.color = GoodsRowLook::hex("94825e");
    // A copy of the label's font, so the underline stays on the link.
    QFont underlined = _webView->font();
    underlined.setUnderline(true);
    run.font = underlined;
    run.hasFont = true;
    _webView->setRuns({run});
    // The width must equal the label's 306, or the lines would break differently from those
    // measured.
    const double height =
        pf::Font::sizeOfText(shown, _webView->font(), QSizeF(306, pf::Font::kUnbounded)).height();
    // The callback has to be set before the text, otherwise this height goes unreported.
    if (onHeight) onHeight(height + GM::kDescExtra);
}

// Takes off the same extra that setDescStr added, so the text gets its measured height back. With
// an extra of 65, a row of 165 has the text from 39 to 139, the heading at 146 and the line at
// 164. The lower bound keeps a row shorter than the extra from giving a negative height.
void GoodsDescCell::setDescHeight(double height) {
    _descHeight = height;
    _webView->setFrame(QRectF(7, 39, 306, std::max(0.0, height - GM::kDescExtra)));
    _titleLabel2->setFrame(QRectF(0, height - 19, 320, 15));
    _lineView2->setFrame(QRectF(7, height - 1, 306, 1));
}

#include "moc_GoodsDescCell.cpp"
