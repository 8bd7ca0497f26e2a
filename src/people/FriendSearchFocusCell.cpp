/*
 * Fills a reusable row with one person and fetches the pictures that are not in memory yet.
 * setUser() is the entry: it replaces the load object, writes texts and placeholder images, starts
 * the requests and asks for a new layout. Both requests are handed the same load object, so they
 * belong to one filling of the row and not to the row as such. layoutSubviews() then places what
 * depends on the name's width and the row's size.
 */
#include "people/FriendSearchFocusCell.h"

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

namespace {

namespace M = PeopleMetrics;

}  // namespace

FriendSearchFocusCell::FriendSearchFocusCell(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier),
      _imageView(new pf::ImageView(M::rectOf(M::kFocusAvatar), contentView())),
      _ivCertification(new pf::ImageView(M::rectOf(M::kFocusCertify), contentView())),
      _nameLabel(new pf::Label(M::rectOf(M::kFocusName), contentView())),
      _infoLabel(new pf::Label(M::rectOf(M::kFocusInfo), contentView())),
      _genderView(new pf::ImageView(M::rectOf(M::kFocusGender), contentView())),
      _viewLine(new pf::View(QRectF(), contentView())),
      _chatButton(new pf::Button(QRectF(0, 0, M::kFocusChatButton, M::kFocusChatButton))) {
    setBackgroundColor(Qt::white);
    _imageView->setImage(pf::Image::named(QStringLiteral("com_ic_defaultavatar_boy")));
    _imageView->setCornerRadius(5);
    _imageView->setClipsToBounds(true);
    _nameLabel->setFont(pf::Font::systemFont(15));
    _nameLabel->setBackgroundColor(Qt::transparent);
    _infoLabel->setBackgroundColor(Qt::transparent);
    _infoLabel->setFont(pf::Font::systemFont(13));
    _infoLabel->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kFocusInfoColor)));
    _chatButton->setImage(pf::Image::named(QStringLiteral("circle_ic_privatemessage_normal")));
    _chatButton->setImage(pf::Image::named(QStringLiteral("circle_ic_privatemessage_pressed")),
                          pf::Control::Highlighted);
    // Created without a parent, unlike the other views, because it goes into the accessory slot
    // and not into the content view.
    setAccessoryView(_chatButton);
    _viewLine->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kSeparatorColor)));
}

// Ends the previous filling's load object and starts a new one. The QPointer is null before the
// first call, and deleting null does nothing; as a child of the row, the last object goes with it.
QObject* FriendSearchFocusCell::freshLoad() {
    delete _load.data();
    _load = new QObject(this);
    return _load;
}

void FriendSearchFocusCell::setUser(const std::shared_ptr<GXUserCenterPersonModel>& user) {
    _user = user;
    // Comes before the null check, so passing null also drops the previous person's load object,
    // while the texts and images stay.
    QObject* load = freshLoad();
    if (!user) return;
    _ivCertification->setHidden(user->urlAuthIcon.isNull());
    // Clears the badge of the person shown before, since the new one may arrive late or not at
    // all.
    _ivCertification->setImage(pf::Image());
    downloadAuthIcon(user->urlAuthIcon);
    _nameLabel->setText(user->mdlNameUser);
    _infoLabel->setText(user->mdlNameSchool);
    // Only the text "2" selects the girl picture; every other value, an empty one included,
    // selects the boy.
    _genderView->setImage(pf::Image::named(user->mdlGender == QLatin1String("2")
                                               ? QStringLiteral("friend_ic_girl")
                                               : QStringLiteral("friend_ic_boy")));
    if (!user->mdlUserPhotoData.isNull()) {
        _imageView->setImage(pf::Image(user->mdlUserPhotoData));
    } else {
        // The default head is set before the request, so it stays if the URL is unusable or the
        // load fails.
        _imageView->setImage(pf::Image::named(GXUser::defaultHeadForSex(user->mdlGender.toInt())));
        const QUrl url(user->mdlUserPhotoUrl);
        if (url.isValid() && !url.isRelative()) {
            // The callback does not keep the person alive. If the person still exists, the picture
            // is stored there and the next filling takes the branch above without a request.
            std::weak_ptr<GXUserCenterPersonModel> shown = user;
            GXFileManager::loadImage(url, GXFileManager::Folder::Head, load,
                                     [this, shown](const QImage& image) {
                                         if (image.isNull()) return;
                                         if (auto p = shown.lock()) p->mdlUserPhotoData = image;
                                         _imageView->setImage(pf::Image(image));
                                     });
        }
    }
    setNeedsLayout();
}

void FriendSearchFocusCell::downloadAuthIcon(const QString& url) {
    const QUrl address(url);
    // A text without a scheme, such as "icon.png", parses as a valid URL but is relative, so it
    // needs its own test.
    if (url.isEmpty() || !address.isValid() || address.isRelative()) return;
    // Shares the avatar's load object when there is one; a fresh one here would delete the object
    // of a running avatar request.
    QObject* load = _load ? _load.data() : freshLoad();
    GXFileManager::loadImage(address, GXFileManager::Folder::FileCache, load, [this](const QImage& image) {
        if (!image.isNull()) _ivCertification->setImage(pf::Image(image));
    });
}

void FriendSearchFocusCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // Measures the text itself, because the label's frame has a fixed width and would not bring
    // the symbol next to a short name.
    const double nameWidth = QFontMetricsF(_nameLabel->font()).horizontalAdvance(_nameLabel->text());
    QRectF gender = M::rectOf(M::kFocusGender);
    gender.moveLeft(_nameLabel->frame().x() + nameWidth + M::kFocusGenderGap);
    _genderView->setFrame(gender);
    _viewLine->setFrame(QRectF(0, bounds().height() - 0.5, 320, 0.5));
}

#include "moc_FriendSearchFocusCell.cpp"
