/*
 * Shows one ranked user in a reusable row and counts the popularity index up from zero the first
 * time that user appears. setPersonModel() fills the views, notes the start time and calls
 * zhiNumberAnimation(), which schedules itself again until the target is reached. The downloaded
 * avatar and the mark that the count has run are kept in the person, so they outlast the reuse of
 * the row. The row's index has to be set first, since the rank badge is chosen while filling.
 */
#include "people/GXDarenCell.h"

#include "kit/UIColorHex.h"
#include "people/PeopleMetrics.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"
#include "userrows/GXUserDarenModel.h"
#include "users/GXUser.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

constexpr double kNameX = 80;
constexpr double kNameY = 10;
// Limits where a long name can end: 80 + 130 = 210, so the sex symbol starts at 215 at the latest.
constexpr double kNameMaxWidth = 130;
constexpr double kNameHeight = 20;
constexpr double kGenderGap = 5;
constexpr char kNoDescription[] = "还没想好说点什么";

}  // namespace

GXDarenCell::GXDarenCell(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier),
      _imageView(new pf::ImageView(QRectF(10, 10, 60, 60), contentView())),
      _numButton(new pf::Button(QRectF(10, 10, 34, 14), contentView())),
      _ivCertification(new pf::ImageView(QRectF(57, 57, 21, 21), contentView())),
      _nameLabel(new pf::Label(QRectF(kNameX, kNameY, 80, kNameHeight), contentView())),
      _genderView(new pf::ImageView(QRectF(165, 9, 21, 22), contentView())),
      _zhiLabel(new pf::Label(QRectF(200, 10, 95, 15), contentView())),
      _zhiView(new pf::ImageView(QRectF(295, 12, 10, 10), contentView())),
      _descLabel(new pf::Label(QRectF(80, 31, 200, 20), contentView())),
      _schoolLabel(new pf::Label(QRectF(80, 56, 200, 15), contentView())),
      _ivLine(new pf::View(QRectF(), this)) {
    _imageView->setCornerRadius(4);
    _imageView->setClipsToBounds(true);
    _imageView->setImage(pf::Image::named(GXUser::defaultHeadForSex(0)));
    // The button only displays the rank picture over the avatar; with interaction off it does not
    // take taps meant for the row.
    _numButton->setUserInteractionEnabled(false);
    _ivCertification->setHidden(true);
    _nameLabel->setFont(pf::Font::systemFont(16));
    _nameLabel->setBackgroundColor(Qt::transparent);
    _nameLabel->setLineBreakMode(pf::LineBreakMode::TruncateTail);
    _zhiLabel->setFont(pf::Font::systemFont(10));
    _zhiLabel->setBackgroundColor(Qt::transparent);
    _zhiLabel->setTextColor(PeopleMetrics::hex("b4b4b4"));
    _zhiLabel->setTextAlignment(pf::TextAlignment::Right);
    _zhiLabel->setText(QStringLiteral("指数:0"));
    _descLabel->setBackgroundColor(Qt::transparent);
    _descLabel->setFont(pf::Font::systemFont(13));
    _descLabel->setTextColor(PeopleMetrics::hex("4d575b"));
    _schoolLabel->setFont(pf::Font::systemFont(10));
    _schoolLabel->setBackgroundColor(Qt::transparent);
    _schoolLabel->setTextColor(PeopleMetrics::hex("c8c8c8"));
    _ivLine->setBackgroundColor(PeopleMetrics::hex("dddddd"));
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(PeopleMetrics::hex("f8f8f8"));
    setSelectedBackgroundView(selected);
}

// Gives each filling its own owner for picture requests; deleting the old one separates the row
// from requests made for the person before.
QObject* GXDarenCell::freshLoad() {
    delete _load.data();
    _load = new QObject(this);
    return _load;
}

void GXDarenCell::setPersonModel(const std::shared_ptr<GXUserDarenModel>& person) {
    _personModel = person;
    QObject* load = freshLoad();
    if (!person) return;
    // The index counts from zero: 0, 1 and 2 show the pictures top1 to top3, and from 3 on the
    // badge is hidden. Both branches set the visibility because a reused row may come from either
    // side.
    if (_index > 2) {
        _numButton->setHidden(true);
    } else {
        _numButton->setHidden(false);
        _numButton->setImage(pf::Image::named(QStringLiteral("choiceness_ic_top%1").arg(_index + 1)));
    }
    _nameLabel->setText(person->mdlNameUser);

    const int sex = person->mdlGender.toInt();
    if (!person->mdlUserPhotoUrl.isEmpty()) {
        if (!person->mdlUserPhotoData.isNull()) {
            _imageView->setImage(pf::Image(person->mdlUserPhotoData));
        } else {
            const QUrl url(person->mdlUserPhotoUrl);
            // Held weakly so a pending request does not prolong the person's life; the row shows
            // the picture even if the person is gone by then.
            std::weak_ptr<GXUserDarenModel> shown = person;
            // A cached picture arrives at once; meanwhile the row keeps what it showed.
            GXFileManager::loadImage(
                url, GXFileManager::Folder::FileCache, load, [this, shown, sex](const QImage& image) {
                    // The default head is set only now, on failure, because the row was left
                    // unchanged while waiting.
                    if (image.isNull()) {
                        _imageView->setImage(pf::Image::named(GXUser::defaultHeadForSex(sex)));
                        return;
                    }
                    if (auto p = shown.lock()) p->mdlUserPhotoData = image;
                    _imageView->setImage(pf::Image(image));
                });
        }
    } else {
        _imageView->setImage(pf::Image::named(GXUser::defaultHeadForSex(sex)));
    }

    if (!person->urlAuthIcon.isEmpty()) {
        // Colour and visibility are set in both branches, otherwise a reused row would keep the
        // look of a certified user.
        _descLabel->setTextColor(PeopleMetrics::hex("49bbe2"));
        _ivCertification->setHidden(false);
        GXFileManager::loadImage(
            QUrl(person->urlAuthIcon), GXFileManager::Folder::FileCache, load, [this](const QImage& image) {
                // A failed download still marks the user as certified, with the built-in picture.
                _ivCertification->setImage(image.isNull() ? pf::Image::named(QStringLiteral("circle_ic_vip"))
                                                          : pf::Image(image));
            });
    } else {
        _descLabel->setTextColor(PeopleMetrics::hex("797979"));
        _ivCertification->setHidden(true);
    }
    _genderView->setImage(pf::Image::named(GXUser::friendImageForSex(sex)));
    // The first text that is not empty wins: certification, then introduction, then the fixed
    // sentence.
    if (!person->descUserCertify.isEmpty()) {
        _descLabel->setText(person->descUserCertify);
    } else if (!person->mdlIntroduction.isEmpty()) {
        _descLabel->setText(person->mdlIntroduction);
    } else {
        _descLabel->setText(QString::fromUtf8(kNoDescription));
    }
    _schoolLabel->setText(person->nameDepartment);
    // Writes the final number at once, which is what a person whose count has already run gets to
    // see. For a first showing the count-up overwrites it directly below.
    _zhiLabel->setText(QStringLiteral("指数:%1").arg(person->topIndex));
    // Text that is not a number reads as 0 and gets the "stay" arrow.
    const int trend = person->topTrend.toInt();
    if (trend == -1) {
        _zhiView->setImage(pf::Image::named(QStringLiteral("choiceness_ic_arrows_down")));
    } else if (trend == 1) {
        _zhiView->setImage(pf::Image::named(QStringLiteral("choiceness_ic_arrows_up")));
    } else if (trend == 0) {
        _zhiView->setImage(pf::Image::named(QStringLiteral("choiceness_ic_arrows_stay")));
    }
    // Must precede the first step, which computes its value from the time passed since this
    // moment.
    _startTime = pf::Clock::shared().now();
    if (!person->haveShowAnimation) {
        zhiNumberAnimation();
        // Set when the count starts, not when it ends, so a person scrolled away midway does not
        // start over on return.
        person->haveShowAnimation = true;
    }
    setNeedsLayout();
}

// The value follows from elapsed time and not from a step counter: the target is divided into 40
// parts of 0.02 s, 0.8 s in all. With a target of 400, 0.2 s gives (400 / 40) * (0.2 / 0.02) =
// 100. A late timer therefore skips numbers but does not lengthen the count.
void GXDarenCell::zhiNumberAnimation() {
    // This call may be the scheduled step itself, so the flag is cleared before deciding on the
    // next one.
    _stepPending = false;
    if (!_personModel) return;
    const double target = _personModel->topIndex.toFloat();
    const double elapsed = (pf::Clock::shared().now() - _startTime) / 1000.0;
    const double value = (target / 40.0) * (elapsed / 0.02);
    // A target of zero, which is also how unreadable text is parsed, ends here in the first call
    // without scheduling anything.
    if (value >= target) {
        _zhiLabel->setText(QString::asprintf("指数:%0.f", target));
        return;
    }
    _zhiLabel->setText(QString::asprintf("指数:%0.f", value));
    // A plain animation of the label for the length of one step: it changes no value itself.
    pf::Animation::transition(_zhiLabel, pf::Animation::Transition::None, kLabelAnimationSeconds, {});
    // One pending step at a time: a row filled again continues with its new person.
    if (elapsed < kGiveUpSeconds && !_stepPending) {
        _stepPending = true;
        pf::Clock::shared().schedule(
            kStepMs, [this] { zhiNumberAnimation(); }, this);
    }
}

void GXDarenCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // A text 48 wide gives a label from 80 to 128 and puts the symbol at 133; one 200 wide is cut
    // to 130, ends in an ellipsis, and puts the symbol at 215.
    const double width =
        std::min(kNameMaxWidth, QFontMetricsF(_nameLabel->font()).horizontalAdvance(_nameLabel->text()));
    _nameLabel->setFrame(QRectF(kNameX, kNameY, width, kNameHeight));
    _genderView->setFrame(QRectF(_nameLabel->frame().right() + kGenderGap, 9, 21, 22));
    _ivLine->setFrame(QRectF(0, bounds().height() - 0.5, bounds().width(), 0.5));
}

#include "moc_GXDarenCell.cpp"
