/*
 * Draws a medal as a table row of icon, name, description and the way to obtain it, and computes
 * the height such a row needs. setMedal copies the medal, refresh fills the labels and takes the
 * icon from the file cache or starts a download, and layoutSubviews stacks the texts by their
 * measured heights. The static height function repeats the fonts and gaps of the layout, so change
 * the two together.
 */
#include "usercenter/CellMedal.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr double kMedalMargin = 10;
constexpr double kMedalTextLeft = 67;
constexpr double kMedalTextRightInset = 77;  // W − 77 wide
// Equals 320 − 77, the text width that layoutSubviews gives a row 320 wide.
constexpr double kMedalMeasureWidth = 243;
constexpr double kMedalMeasureHeight = 1000;
constexpr double kMedalDescGap = 10;
constexpr double kMedalObtainGap = 6;
// The icon's 47 plus a margin of 10 above and below it.
constexpr double kMedalMinHeight = 67;

double medalTextHeight(const QString& text, const QFont& font, double width) {
    return pf::Font::sizeOfText(text, font, QSizeF(width, kMedalMeasureHeight)).height();
}

}  // namespace

QFont CellMedal::nameFont() { return pf::Font::boldSystemFont(16); }
QFont CellMedal::descFont() { return pf::Font::boldSystemFont(14); }
QFont CellMedal::obtainDescFont() { return pf::Font::boldSystemFont(10); }

// Adds up the stack that layoutSubviews builds: with all three texts it is 10 + name + 10 +
// description + 6 + way to obtain + 10. The 6 is added with the description and the last 10 with
// the obtaining text, so an absent text takes its gap with it. A medal without texts stays at 10
// and is raised to 67.
double CellMedal::heightForMedal(const GXMedal& medal) {
    double height = kMedalMargin;
    if (!medal.name.isEmpty()) height = pf::Font::lineHeight(nameFont()) + 2 * kMedalMargin;
    if (!medal.desc.isEmpty())
        height += medalTextHeight(medal.desc, descFont(), kMedalMeasureWidth) + kMedalObtainGap;
    if (!medal.obtainDesc.isEmpty())
        height += medalTextHeight(medal.obtainDesc, obtainDescFont(), kMedalMeasureWidth) + kMedalMargin;
    return std::max(height, kMedalMinHeight);
}

CellMedal::CellMedal(const QString& reuseIdentifier) : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    _ivIcon = new pf::ImageView();
    _ivIcon->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_ivIcon);
    _labName = new pf::Label();
    _labName->setBackgroundColor(Qt::transparent);
    _labName->setTextColor(Qt::black);
    _labName->setFont(nameFont());
    contentView()->addSubview(_labName);
    _labDesc = new pf::Label();
    _labDesc->setBackgroundColor(Qt::transparent);
    _labDesc->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("4d575b")));
    _labDesc->setNumberOfLines(0);
    _labDesc->setFont(descFont());
    contentView()->addSubview(_labDesc);
    _labObtainDesc = new pf::Label();
    _labObtainDesc->setBackgroundColor(Qt::transparent);
    _labObtainDesc->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _labObtainDesc->setNumberOfLines(0);
    _labObtainDesc->setFont(obtainDescFont());
    contentView()->addSubview(_labObtainDesc);
    _ivLine = new pf::ImageView();
    _ivLine->setImage(pf::Image::named(QStringLiteral("dynamic_line_2")));
    contentView()->addSubview(_ivLine);
}

// The copy comes first because refresh reads _medal; a new layout is requested because the label
// heights depend on the texts.
void CellMedal::setMedal(const GXMedal& medal) {
    _medal = medal;
    refresh();
    setNeedsLayout();
}

void CellMedal::refresh() {
    // An icon still downloading for the previous medal no longer lands in this row.
    delete _downloadContext;
    // Cleared at once, because the early returns below would otherwise leave a deleted pointer for
    // the next refresh to delete again.
    _downloadContext = nullptr;
    if (!_medal) return;
    _labName->setText(_medal->name);
    _labDesc->setText(_medal->desc);
    _labObtainDesc->setText(
        _medal->obtainDesc.isEmpty() ? QString() : QStringLiteral("获取方式：%1").arg(_medal->obtainDesc));
    const QUrl url(_medal->iconurl);
    if (_medal->iconurl.isEmpty() || !url.isValid()) return;
    // Bytes that are absent or do not decode give a null image, and the row goes on to the
    // download.
    const QImage cached = QImage::fromData(GXFileManager::fileWithURL(url));
    if (!cached.isNull()) {
        _ivIcon->setImage(pf::Image(cached));
        return;
    }
    // A child of the row, so it is destroyed with the row if no refresh has deleted it before.
    _downloadContext = new QObject(this);
    QPointer<CellMedal> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, _downloadContext,
                                   [self](const QString& path) {
                                       if (!self || path.isEmpty())
                                           return;  // a failed download changes nothing
                                       self->_ivIcon->setImage(pf::Image(QImage(path)));
                                   });
}

void CellMedal::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const QRectF b = bounds();
    const double w = b.width() - kMedalTextRightInset;
    _ivIcon->setFrame(QRectF(kMedalMargin, kMedalMargin, medalIconHeight(), medalIconHeight()));
    _labName->setFrame(QRectF(kMedalTextLeft, kMedalMargin, w, pf::Font::lineHeight(_labName->font())));
    // Each text starts from the bottom of the one above, so the order of these steps matters. An
    // empty description collapses to height 0 at the name's bottom, and the next text then starts
    // 6 below the name.
    const QRectF name = _labName->frame();
    if (!_labDesc->text().isEmpty())
        _labDesc->setFrame(QRectF(kMedalTextLeft, name.bottom() + kMedalDescGap, w,
                                  medalTextHeight(_labDesc->text(), _labDesc->font(), w)));
    else
        _labDesc->setFrame(QRectF(kMedalTextLeft, name.bottom(), w, 0));
    const QRectF desc = _labDesc->frame();
    if (!_labObtainDesc->text().isEmpty())
        _labObtainDesc->setFrame(QRectF(kMedalTextLeft, desc.bottom() + kMedalObtainGap, w,
                                        medalTextHeight(_labObtainDesc->text(), _labObtainDesc->font(), w)));
    else
        _labObtainDesc->setFrame(QRectF(kMedalTextLeft, desc.bottom(), w, 0));
    _ivLine->setFrame(QRectF(kMedalMargin, b.height() - 1, b.width() - 2 * kMedalMargin, 1));
}

#include "moc_CellMedal.cpp"
