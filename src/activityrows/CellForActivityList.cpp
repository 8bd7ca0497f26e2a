/*
 * Builds the views of an activity row once, then refills them for each activity shown.
 * loadActivityListData sets the contents and asks for a layout; layoutSubviews places everything
 * from the current bounds and the fonts' line heights. The poster comes from the model when it is
 * already decoded, otherwise from its web address by way of the file cache.
 */
#include "activityrows/CellForActivityList.h"

#include "kit/GXCachedImageView.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

namespace {

const QColor kActivityGrey(0x4d, 0x57, 0x5b);
const QColor kActivityLightGrey(0xb4, 0xb4, 0xb4);

// The highlighted colour equals the normal one, so the text keeps its colour while the row is
// selected.
pf::Label* activityLabel(const QFont& font, const QColor& colour) {
    auto* label = new pf::Label();
    label->setFont(font);
    label->setTextColor(colour);
    label->setHighlightedTextColor(colour);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

}  // namespace

CellForActivityList::CellForActivityList(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    configure();
}

void CellForActivityList::configure() {
    setBackgroundColor(Qt::transparent);
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(QColor(0xf8, 0xf8, 0xf8));
    setSelectedBackgroundView(selected);
    _imgvIcon = new GXCachedImageView(QRectF(8, 10, 60, 60));
    _imgvIcon->setCornerRadius(5);
    _imgvIcon->setClipsToBounds(true);
    contentView()->addSubview(_imgvIcon);
    _lblName = activityLabel(pf::Font::boldSystemFont(18), Qt::black);
    contentView()->addSubview(_lblName);
    _lblLocationName = activityLabel(pf::Font::systemFont(12), kActivityGrey);
    contentView()->addSubview(_lblLocationName);
    _lblType = activityLabel(pf::Font::systemFont(10), kActivityLightGrey);
    contentView()->addSubview(_lblType);
    _lblParticipant = activityLabel(pf::Font::systemFont(10), kActivityLightGrey);
    contentView()->addSubview(_lblParticipant);
    _imgvState = new pf::ImageView();
    contentView()->addSubview(_imgvState);
    // Made last on purpose of the layout: layoutSubviews takes a set _ivLine as the sign that the
    // other views exist, so a new view belongs above this line.
    _ivLine = new pf::ImageView();
    _ivLine->setBackgroundColor(QColor(0xdd, 0xdd, 0xdd));
    contentView()->addSubview(_ivLine);
}

QString CellForActivityList::stateImageForActivity(const GXActivityListModel& activity) {
    // Being taken down wins over the running state, so this test comes first. toString lets the
    // number 1 and the text "1" both match.
    if (activity.mdlStateActivity.toString() == QLatin1String("1"))
        return QStringLiteral("user_subscript_no_list");
    if (activity.mdlState == QLatin1String("1")) return QStringLiteral("user_subscript_doing_list");
    if (activity.mdlState == QLatin1String("2")) return QStringLiteral("user_subscript_done_list");
    // Reached by "0", but also by an empty or unknown state.
    return QStringLiteral("user_subscript_begining_list");
}

void CellForActivityList::loadActivityListData(const GXActivityListModel& activity) {
    _imgvIcon->setDefaultImage(pf::Image::named(QStringLiteral("user_ic_activity")));
    if (!activity.mdlImagePoster.isNull()) {
        // Rows are reused: the address of the activity shown before is emptied before the decoded
        // poster is set.
        _imgvIcon->setUrl(QUrl());
        _imgvIcon->setImage(pf::Image(activity.mdlImagePoster));
    } else {
        // Only web addresses are fetched, and only into the file cache.
        const QUrl url(activity.mdlImageUrlPoster);
        const bool web = url.isValid() &&
                         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
        // An address that is not a web one gives an empty path and an empty address, so nothing of
        // the row's former activity stays set.
        _imgvIcon->setLocalFilePath(web ? GXFileManager::filePathForURL(url) : QString());
        _imgvIcon->setUrl(web ? url : QUrl());
    }
    _lblName->setText(activity.mdlTitle);
    // This label shows the time range, not a place. Both texts go in with one arg call, so a "%2"
    // inside the first is not taken for a marker.
    _lblLocationName->setText(
        QStringLiteral("时间: %1 ~ %2").arg(activity.mdlTimeBeginForShow, activity.mdlTimeEndForShow));
    _lblType->setText(QStringLiteral("%1: %2").arg(QStringLiteral("类型"), activity.mdlNameActivityType));
    _lblParticipant->setText(
        QStringLiteral("%1: %2").arg(QStringLiteral("参加人数"), activity.mdlNumParticipant.toString()));
    _imgvState->setImage(pf::Image::named(stateImageForActivity(activity)));
    setNeedsLayout();
}

void CellForActivityList::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_ivLine) return;  // setting the backgrounds lays out before the labels exist
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    const double nameLine = pf::Font::lineHeight(_lblName->font());
    // 76 on the left clears the icon (8 + 60) by 8, and 84 leaves 8 free on the right: a 320 wide
    // row gives a name 236 wide.
    _lblName->setFrame(QRectF(76, 10, w - 84, nameLine));
    _lblLocationName->setFrame(_lblName->frame().translated(0, nameLine));
    const double typeLine = pf::Font::lineHeight(_lblType->font());
    // Set from the bottom up, so that both small lines end at 70, level with the icon's lower edge
    // (10 + 60).
    _lblType->setFrame(QRectF(76, 70 - typeLine, 80, typeLine));
    _lblParticipant->setFrame(QRectF(170, 70 - typeLine, 100, pf::Font::lineHeight(_lblParticipant->font())));
    _imgvState->setFrame(QRectF(w - 34, h - 34, 34, 34));
    _ivLine->setFrame(QRectF(0, h - 0.5, w, 0.5));
}

#include "moc_CellForActivityList.cpp"
