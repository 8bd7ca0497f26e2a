/*
 * Shows one person in a user centre list: picture, badge, name, introduction, gender sign and a
 * follow button. loadPerson fills the views from the model and starts the picture downloads, which
 * fill in their images when they arrive. Each load has its own context object, replaced when the
 * row gets another person. The measured name width is passed on through a field to layoutSubviews,
 * which places the gender sign after the name. Button taps go to the delegate.
 */
#include "usercenter/CellForUserCenterPersons.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"
#include "services/GXSessionState.h"
#include "usercenter/UserCenterMetrics.h"
#include "userrows/GXUserCenterPersonModel.h"
#include "users/GXUser.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

namespace M = UserCenterMetrics;

using UserCenterMetrics::rectOf;

// The cap insets keep the corners of the picture unstretched when it fills the button.
pf::Image operationBackground(const char* name) {
    return pf::Image::named(QString::fromLatin1(name))
        .resizable(pf::EdgeInsets(M::kPersonOperationCapV, M::kPersonOperationCapH, M::kPersonOperationCapV,
                                  M::kPersonOperationCapH));
}

}  // namespace

CellForUserCenterPersons::CellForUserCenterPersons(const QString& reuseIdentifier, QWidget* parent)
    : CellForUserCenter(reuseIdentifier, parent),
      _imgvIcon(new pf::ImageView(QRectF(), contentView())),
      _imgvAuthen(new pf::ImageView(QRectF(), contentView())),
      _lblName(new pf::Label({}, contentView())),
      _lblIntroduction(new pf::Label({}, contentView())),
      _imgvGender(new pf::ImageView(QRectF(), contentView())),
      _btnOperation(new pf::Button({}, contentView())),
      _btnChat(new pf::Button({}, contentView())) {
    _imgvIcon->setCornerRadius(M::kPersonIconRadius);
    _imgvIcon->setClipsToBounds(true);
    _imgvAuthen->setImage(pf::Image::named(QStringLiteral("com_ic_vip_1")));
    _lblName->setFont(pf::Font::systemFont(M::kPersonNameFont));
    _lblName->setTextColor(Qt::black);
    _lblName->setHighlightedTextColor(Qt::black);
    const QColor grey = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kPersonIntroductionColor));
    _lblIntroduction->setFont(pf::Font::systemFont(M::kPersonIntroductionFont));
    _lblIntroduction->setTextColor(grey);
    _lblIntroduction->setHighlightedTextColor(grey);
    _btnOperation->titleLabel()->setFont(pf::Font::systemFont(M::kPersonOperationFont));
    _btnOperation->setTitleColor(Qt::white);
    _btnOperation->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        // The delegate is looked up at the time of the tap, so it may be set after construction,
        // and a tap without one does nothing.
        if (_delegate) _delegate->personCellDidOperationButtonClicked(this);
    });
    _btnChat->setImage(pf::Image::named(QStringLiteral("friend_ic_privatemessage_normal")));
    _btnChat->setImage(pf::Image::named(QStringLiteral("friend_ic_privatemessage_pressed")),
                       pf::Control::Highlighted);
    _btnChat->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->personCellDidChatButtonClicked(this);
    });
    // Hidden from the start; loadPerson does not change this.
    _btnChat->setHidden(true);
}

QObject* CellForUserCenterPersons::freshLoad() {
    // Deleting the old object ends the context given to the earlier downloads, so a late picture
    // does not land in a row that now shows someone else. As a child of the cell, the new one goes
    // with it at the latest.
    delete _load.data();
    _load = new QObject(this);
    return _load;
}

void CellForUserCenterPersons::loadPerson(const std::shared_ptr<GXUserCenterPersonModel>& person,
                                          bool followed) {
    _person = person;
    QObject* load = freshLoad();
    // Cleared before the check for a person, because a reused row may still carry the badge of the
    // one before, and not everyone has a badge address.
    _imgvAuthen->setImage(pf::Image());
    if (!person) return;

    // Picture data already in the model is used directly, without a download.
    if (!person->mdlUserPhotoData.isNull()) {
        _imgvIcon->setImage(pf::Image(person->mdlUserPhotoData));
    } else {
        // The default head for the gender is put in first and stays if the address is unusable or
        // the download brings no image.
        _imgvIcon->setImage(pf::Image::named(GXUser::defaultHeadForSex(person->mdlGender.toInt())));
        const QUrl url(person->mdlUserPhotoUrl);
        if (url.isValid() && !url.isRelative()) {
            // A cached picture arrives at once; a download later, unless the row has moved on.
            std::weak_ptr<GXUserCenterPersonModel> shown = person;
            GXFileManager::loadImage(url, GXFileManager::Folder::Head, load,
                                     [this, shown](const QImage& image) {
                                         if (image.isNull()) return;
                                         // Keeps the picture in the model, if that still exists,
                                         // so the next loadPerson with the same person takes the
                                         // branch above. The weak pointer means a running download
                                         // does not keep the model alive.
                                         if (auto p = shown.lock()) p->mdlUserPhotoData = image;
                                         _imgvIcon->setImage(pf::Image(image));
                                     });
        }
    }

    _lblName->setText(person->mdlNameUser);
    // The width the name needs in the label's font, up to a limit; layoutSubviews gives the label
    // this width.
    _nameWidth = std::min(M::kPersonNameMaxWidth,
                          QFontMetricsF(_lblName->font()).horizontalAdvance(person->mdlNameUser));
    _lblIntroduction->setText(person->mdlIntroduction);
    _imgvGender->setImage(
        pf::Image::named(GXUser::symbolImageForSex(person->mdlGender == QLatin1String("2") ? 2 : 1)));
    if (!person->urlAuthIcon.isEmpty()) downloadAuthIcon(person->urlAuthIcon);

    // The title names what a tap would do: a person already followed gets "取消关注", another one
    // "关注".
    _btnOperation->setTitle(followed ? QStringLiteral("取消关注") : QStringLiteral("关注"));
    _btnOperation->setBackgroundImage(
        operationBackground(followed ? "com_bt_a3_normal" : "com_bt_a1_normal"));
    _btnOperation->setBackgroundImage(
        operationBackground(followed ? "com_bt_a3_pressed" : "com_bt_a1_pressed"), pf::Control::Highlighted);
    // Users get no follow button in their own row.
    _btnOperation->setHidden(person->mdlCodeUser == GXSessionState::userCode());
    // A new name width moves the name's right edge and the gender sign.
    setNeedsLayout();
}

void CellForUserCenterPersons::downloadAuthIcon(const QString& url) {
    const QUrl address(url);
    // An address without a scheme counts as relative and is skipped, which leaves the badge empty.
    if (!address.isValid() || address.isRelative()) return;
    // Shares the context of the current loadPerson, so the badge download ends with the picture's.
    // A new one is made just when none exists; replacing it here would cut off the picture.
    QObject* load = _load ? _load.data() : freshLoad();
    GXFileManager::loadImage(address, GXFileManager::Folder::FileCache, load, [this](const QImage& image) {
        if (!image.isNull()) _imgvAuthen->setImage(pf::Image(image));
    });
}

void CellForUserCenterPersons::layoutSubviews() {
    CellForUserCenter::layoutSubviews();
    // Insets the row's backgrounds by the same amount at the left and right; the height stays that
    // of the cell.
    const QRectF row = bounds().adjusted(M::kPersonRowInset, 0, -M::kPersonRowInset, 0);
    if (backgroundView()) backgroundView()->setFrame(row);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(row);
    _imgvIcon->setFrame(rectOf(M::kPersonIcon));
    _imgvAuthen->setFrame(rectOf(M::kPersonBadge));
    QRectF name = rectOf(M::kPersonName);
    name.setWidth(_nameWidth);
    _lblName->setFrame(name);
    _lblIntroduction->setFrame(rectOf(M::kPersonIntroduction));
    QRectF gender = rectOf(M::kPersonGender);
    // The sign follows the measured name, so it stands close behind a short name and at a fixed
    // furthest place for one cut off at the limit.
    gender.moveLeft(name.right() + M::kPersonGenderGap);
    _imgvGender->setFrame(gender);
    _btnOperation->setFrame(rectOf(M::kPersonOperation));
    _btnChat->setFrame(rectOf(M::kPersonChat));
}

#include "moc_CellForUserCenterPersons.cpp"
