/*
 * Shows one person in a table row and passes taps on to a delegate. The constructor builds the
 * subviews and connects the avatar and the message button to onTap and didClickChatButton, which
 * hand over the stored _frndInfo. setFrndInfo refills the same subviews each time the cell is
 * reused and may start a picture download tied to _load, whose result goes into both the avatar
 * and _frndInfo. layoutSubviews then places the parts that depend on the avatar or the cell size.
 */
#include "people/SearchCell.h"

#include "kit/UIColorHex.h"
#include "people/CertififyView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"
#include "users/GXUser.h"

#include <QFontMetricsF>
#include <QUrl>

namespace {

pf::Label* clearLabel(const QRectF& frame, double fontSize, QWidget* parent) {
    auto* label = new pf::Label(frame, parent);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(pf::Font::systemFont(fontSize));
    return label;
}

}  // namespace

SearchCell::SearchCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier),
      _sHeaderView(new pf::ImageView(QRectF(14, 10, 50, 50), contentView())),
      _sTitleTxt(clearLabel(QRectF(74, 7, 106, 21), 16, contentView())),
      _sSignatureTxt(clearLabel(QRectF(74, 28, 226, 21), 14, contentView())),
      _sMessageTxt(clearLabel(QRectF(74, 45, 226, 21), 10, contentView())),
      _cerView(new CertififyView(contentView())),
      _sMsgBt(new pf::Button(QRectF(270, 0, 42, 42))),
      _ivCertification(new pf::ImageView(QRectF())) {
    _sHeaderView->setCornerRadius(5);
    _sHeaderView->setClipsToBounds(true);
    _sHeaderView->setUserInteractionEnabled(true);
    _sHeaderView->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { onTap(); }));
    _sSignatureTxt->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("4d575b")));
    _sMessageTxt->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _cerView->authIcon()->setHidden(true);
    _sMsgBt->setImage(pf::Image::named(QStringLiteral("friend_ic_privatemessage_normal")));
    _sMsgBt->setImage(pf::Image::named(QStringLiteral("friend_ic_privatemessage_pressed")),
                      pf::Control::Highlighted);
    _sMsgBt->setImageEdgeInsets(pf::EdgeInsets{10, 10, 10, 10});
    _sMsgBt->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { didClickChatButton(); });
    contentView()->addSubview(_sMsgBt);
    _ivCertification->setBackgroundColor(Qt::transparent);
    _ivCertification->setImage(pf::Image::named(QStringLiteral("circle_ic_vip")));
    contentView()->addSubview(_ivCertification);
}

void SearchCell::setFrndInfo(const Friend& person) {
    _frndInfo = person;
    QRectF strip = _cerView->frame();
    // Places the icon strip just behind the name and keeps its size. The width is measured with
    // the title's 16-point font, so both must change together. The title starts at x = 74, so a
    // name 40 wide ends at 114 and the strip starts at 40 + 85 = 125, a gap of 11.
    strip.moveTo(QFontMetricsF(pf::Font::systemFont(16)).horizontalAdvance(person.fName) + 85,
                 _sTitleTxt->frame().y() - 2);
    _cerView->setFrame(strip);
    _ivCertification->setHidden(!person.certified);
    _sTitleTxt->setText(person.fName);
    _sSignatureTxt->setText(person.fSignature);
    _cerView->authIcon()->setHidden(true);
    // Any value other than "2", an empty one included, gets the boy icon.
    _cerView->genderIcon()->setImage(pf::Image::named(person.fGender == QLatin1String("2")
                                                          ? QStringLiteral("circle_ic_girl")
                                                          : QStringLiteral("circle_ic_boy")));
    // The default head comes first, so a reused row does not keep the previous person's picture
    // while a download runs or after it fails.
    _sHeaderView->setImage(pf::Image::named(GXUser::defaultHeadForSex(person.fGender.toInt())));
    // A download for the row's previous person never lands here.
    delete _load.data();
    // Each fill gets its own context object for the download. As a child of the cell it also goes
    // when the cell is destroyed.
    _load = new QObject(this);
    if (!person.fIcon.isNull()) {
        _sHeaderView->setImage(pf::Image(person.fIcon));
    } else {
        const QUrl url(person.fIconUrl);
        const QString scheme = url.scheme().toLower();
        // Without a valid http or https address nothing is requested and the default head stays.
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            GXFileManager::loadImage(url, GXFileManager::Folder::Head, _load, [this](const QImage& image) {
                if (image.isNull()) return;
                // Kept in the row's copy of the person, so a later tap passes the picture on to
                // the delegate.
                _frndInfo.fIcon = image;
                _sHeaderView->setImage(pf::Image(image));
            });
    }
    setNeedsLayout();
}

// The delegate is not owned; without one the tap is dropped, as in didClickChatButton.
void SearchCell::onTap() {
    if (_delegate) _delegate->onHeaderClicked(_frndInfo);
}

void SearchCell::didClickChatButton() {
    if (_delegate) _delegate->onChatClicked(_frndInfo);
}

void SearchCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const QRectF avatar = _sHeaderView->frame();
    // Lets the badge overlap the avatar's lower right corner. The avatar ends at (64, 60), so the
    // badge starts at (51, 46) and reaches 8 points beyond it on both sides.
    _ivCertification->setFrame(QRectF(avatar.right() - 13, avatar.bottom() - 14, 21, 22));
    // Backgrounds stay 4 points clear of the left and right edges: a cell 320 wide gets one 312
    // wide.
    const QRectF inset = QRectF(QPointF(0, 0), frame().size()).adjusted(4, 0, -4, 0);
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);
}

#include "moc_SearchCell.cpp"
