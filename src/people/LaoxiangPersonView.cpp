/*
 * Fills and lays out one person tile. The constructor builds the fixed subviews once, setPerson
 * writes a person's state into them and starts the picture loads, and layoutSubviews then places
 * the parts whose position depends on text width. The list kind is read both when filling and when
 * laying out, so it has to be set before the person. Both loads of a person share one owner
 * object, which is replaced whenever the person changes.
 */
#include "people/LaoxiangPersonView.h"

#include "kit/UIColorHex.h"
#include "people/PeopleMetrics.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"
#include "userrows/GXUserCenterPersonModel.h"
#include "users/GXUser.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

namespace M = PeopleMetrics;

// The width of text on one line in font.
double textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

}  // namespace

// The initialisers run in the order the header declares the members: _bar has to exist before the
// online dot, name and sex symbol, which take it as their parent.
LaoxiangPersonView::LaoxiangPersonView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _personImageView(new pf::ImageView(QRectF(0, 0, M::kTileSize, M::kTileSize), this)),
      _colorView(new pf::ImageView(M::rectOf(M::kBadge), this)),
      _bar(new pf::View(M::rectOf(M::kTileBar), this)),
      _onlineView(new pf::Button(M::rectOf(M::kTileOnline), _bar)),
      _nameLabel(new pf::Label(M::rectOf(M::kTileName), _bar)),
      _genderView(new pf::Button(M::rectOf(M::kTileGender), _bar)),
      _cerView(new pf::ImageView(M::rectOf(M::kTileCertify), this)),
      _maybeView(new pf::Button(M::rectOf(M::kTileCaption), this)) {
    // The square is light grey; the caption space below it is clear.
    setBackgroundColor(Qt::transparent);
    _personImageView->setBackgroundColor(QColor(0xd3, 0xd3, 0xd3));
    _personImageView->setContentMode(pf::ContentMode::AspectFit);
    _bar->setBackgroundColor(QColor(0, 0, 0, 178));
    _onlineView->setImage(pf::Image::named(QStringLiteral("unline")));
    _onlineView->setImage(pf::Image::named(QStringLiteral("on_line")), pf::Control::Selected);
    _onlineView->setUserInteractionEnabled(false);
    _nameLabel->setFont(pf::Font::systemFont(M::kTileNameFont));
    _nameLabel->setTextColor(Qt::white);
    _nameLabel->setBackgroundColor(Qt::transparent);
    _genderView->setImage(pf::Image::named(QStringLiteral("friend_ic_boy")));
    // The selected state picks the second picture, so setPerson only flips a flag and loads no
    // icon per person. The online dot works the same way.
    _genderView->setImage(pf::Image::named(QStringLiteral("friend_ic_girl")), pf::Control::Selected);
    _genderView->setUserInteractionEnabled(false);
    _cerView->setHidden(true);
    _maybeView->setBackgroundImage(pf::Image::named(QStringLiteral("messge_bg")).stretchable(17, 0));
    _maybeView->setTitleColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kTileCaptionColor)));
    _maybeView->titleLabel()->setFont(pf::Font::systemFont(M::kTileCaptionFont));
    _maybeView->setUserInteractionEnabled(false);
    _colorView->setHidden(true);
}

// The old owner is deleted before a new one is made, so only the current person's loads have a
// living owner. On the first call the pointer is null and the delete does nothing. As a child of
// the view, the owner also goes when the view goes.
QObject* LaoxiangPersonView::freshLoad() {
    delete _load.data();
    _load = new QObject(this);
    return _load;
}

// The owner is replaced before the null check, so a null person also ends the previous person's
// owner; the rest of the tile then stays as it was.
void LaoxiangPersonView::setPerson(const std::shared_ptr<GXUserCenterPersonModel>& person) {
    _person = person;
    QObject* load = freshLoad();
    if (!person) return;
    _onlineView->setSelected(person->isOnline);
    _nameLabel->setText(person->mdlNameUser);
    // Only "2" selects the girl symbol; any other value, empty included, shows the boy.
    _genderView->setSelected(person->mdlGender == QLatin1String("2"));

    if (_controllerType == 4) {
        _maybeView->setHidden(false);
        _maybeView->setTitle(person->mdlDistance);
    } else if (_controllerType == 3) {
        _maybeView->setHidden(false);
        _maybeView->setTitle(person->mdlRelation);
    } else {
        _maybeView->setHidden(true);
    }

    if (!person->mdlUserPhotoData.isNull()) {
        _personImageView->setImage(pf::Image(person->mdlUserPhotoData));
    } else {
        // The default head stands in until the photo arrives, and stays if the address is empty or
        // relative or the image comes back null.
        _personImageView->setImage(pf::Image::named(GXUser::defaultHeadForSex(person->mdlGender.toInt())));
        const QUrl url(person->mdlUserPhotoUrl);
        if (url.isValid() && !url.isRelative()) {
            // The weak pointer keeps a pending load from prolonging the person's life; the photo
            // is stored in the person only if it still exists.
            std::weak_ptr<GXUserCenterPersonModel> shown = person;
            GXFileManager::loadImage(url, GXFileManager::Folder::Head, load,
                                     [this, shown](const QImage& image) {
                                         if (image.isNull()) return;
                                         if (auto p = shown.lock()) p->mdlUserPhotoData = image;
                                         _personImageView->setImage(pf::Image(image));
                                     });
        }
    }

    _cerView->setHidden(person->urlAuthIcon.isEmpty());
    // Clears the previous person's badge, which would otherwise show until the new one has loaded.
    _cerView->setImage(pf::Image());
    const QUrl badge(person->urlAuthIcon);
    if (!person->urlAuthIcon.isEmpty() && badge.isValid() && !badge.isRelative()) {
        GXFileManager::loadImage(badge, GXFileManager::Folder::FileCache, load, [this](const QImage& image) {
            if (!image.isNull()) _cerView->setImage(pf::Image(image));
        });
    }
    setNeedsLayout();
}

QRectF LaoxiangPersonView::squareFrame() const {
    return QRectF(frame().topLeft(), QSizeF(M::kTileSize, M::kTileSize));
}

void LaoxiangPersonView::layoutSubviews() {
    pf::View::layoutSubviews();
    _personImageView->setFrame(QRectF(0, 0, M::kTileSize, M::kTileSize));
    const double nameWidth =
        std::min(M::kTileNameMaxWidth, textWidth(_nameLabel->text(), _nameLabel->font()));
    QRectF gender = M::rectOf(M::kTileGender);
    // The sex symbol follows the name, whose width counts for at most 60. A name 40 wide puts it
    // at 15 + 40 = 55; a long one at 75, where its 21 points still end inside the 96.5 tile.
    gender.moveLeft(_nameLabel->frame().x() + nameWidth);
    _genderView->setFrame(gender);
    if ((_controllerType == 3 || _controllerType == 4) && !_maybeView->isHidden()) {
        const QString caption = _maybeView->title();
        double width = textWidth(caption, pf::Font::systemFont(M::kTileCaptionMeasureFont));
        // Text 50 wide gives a caption of 65, centred at x = 15.75. At 82 the padding gives 97,
        // the same as the fixed width for longer text, so the size does not jump at the limit.
        width = width > M::kTileCaptionMaxText ? M::kTileCaptionWide : width + M::kTileCaptionPadding;
        _maybeView->setFrame(QRectF((M::kTileSize - width) / 2, M::kTileCaptionY, width, M::kTileCaption[3]));
    }
}

#include "moc_LaoxiangPersonView.cpp"
