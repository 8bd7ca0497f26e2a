/*
 * Builds one row of the application list and sizes it around a message of variable height. The
 * constructor creates the views once, with the message label and both buttons at provisional
 * places; loadData fills them from a model, measures the message and moves the buttons below it.
 * heightWithModel and loadData share one measuring helper, so the height given out beforehand
 * matches the one the row takes. layoutSubviews then fits the backgrounds and the bottom line to
 * the current bounds.
 */
#include "circles/CellForCircleMemberApplyList.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "users/GXUser.h"

namespace {
constexpr double kApplyIconX = 14, kApplyIconY = 10, kApplyIconSize = 50;
constexpr double kApplyTextX = 74, kApplyNameY = 10, kApplyNameW = 150, kApplyNameH = 20;
constexpr double kApplyTimeX = 230, kApplyTimeW = 80, kApplyTimeH = 14;
constexpr double kApplyMessageY = 35, kApplyMessageW = 220;
constexpr double kApplyButtonW = 60, kApplyButtonH = 27, kApplyIgnoreX = 144, kApplyGap = 10;
// Top of the message, gap above the buttons, button height and bottom margin, 82 in all. A row
// without a message is thus 82 high and still clears the avatar, which ends at 10 + 50 = 60. The
// literals repeat kApplyMessageY, kApplyGap and kApplyButtonH and have to change with them.
constexpr double kApplyFixedHeight = 35 + 10 + 27 + 10;
constexpr double kApplyCertSize = 14;
const pf::EdgeInsets kApplyCaps{11, 10, 11, 10};

QColor applyHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

// Font size and width must stay those of _lblMessage, or the reserved height would no longer fit
// the text drawn. Only a null string skips the measuring; an empty one that is not null goes
// through it.
double applyMessageHeight(const QString& message) {
    if (message.isNull()) return 0;
    return pf::Font::sizeOfText(message, pf::Font::systemFont(14),
                                QSizeF(kApplyMessageW, pf::Font::kUnbounded))
        .height();
}
}  // namespace

CellForCircleMemberApplyList::CellForCircleMemberApplyList(const QString& reuseIdentifier)
    : CellForCircle(reuseIdentifier) {
    _imgvIcon = new pf::ImageView(QRectF(kApplyIconX, kApplyIconY, kApplyIconSize, kApplyIconSize));
    _imgvIcon->setCornerRadius(4);
    _imgvIcon->setClipsToBounds(true);
    _lblName = new pf::Label(QRectF(kApplyTextX, kApplyNameY, kApplyNameW, kApplyNameH));
    _lblName->setFont(pf::Font::systemFont(16));
    _lblTime = new pf::Label(QRectF(kApplyTimeX, kApplyNameY, kApplyTimeW, kApplyTimeH));
    _lblTime->setFont(pf::Font::systemFont(10));
    _lblTime->setTextColor(applyHex("b4b4b4"));
    _lblMessage = new pf::Label(QRectF(kApplyTextX, kApplyMessageY, kApplyMessageW, 0));
    _lblMessage->setFont(pf::Font::systemFont(14));
    _lblMessage->setTextColor(applyHex("4d575b"));
    _lblMessage->setNumberOfLines(0);
    _btnAgree = new pf::Button(QRectF(kApplyTextX, 0, kApplyButtonW, kApplyButtonH));
    _btnIgnore = new pf::Button(QRectF(kApplyIgnoreX, 0, kApplyButtonW, kApplyButtonH));
    const struct {
        pf::Button* button;
        const char* title;
        const char* normal;
        const char* pressed;
    } buttons[] = {{_btnAgree, "同意", "com_bt_a1_normal", "com_bt_a1_pressed"},
                   {_btnIgnore, "忽略", "com_bt_a3_normal", "com_bt_a3_pressed"}};
    for (const auto& b : buttons) {
        b.button->setTitle(QString::fromUtf8(b.title));
        b.button->setTitleColor(Qt::white);
        b.button->setBackgroundImage(pf::Image::named(QString::fromLatin1(b.normal)).resizable(kApplyCaps));
        b.button->setBackgroundImage(pf::Image::named(QString::fromLatin1(b.pressed)).resizable(kApplyCaps),
                                     pf::Control::Highlighted);
    }
    // Sits flush in the avatar's lower right corner: x = 14 + 50 - 14 = 50, y = 10 + 50 - 14 = 46.
    _ivCertification = new pf::ImageView(QRectF(kApplyIconX + kApplyIconSize - kApplyCertSize,
                                                kApplyIconY + kApplyIconSize - kApplyCertSize, kApplyCertSize,
                                                kApplyCertSize));
    _ivCertification->setHidden(true);
    _ivLine = new pf::View();
    _ivLine->setBackgroundColor(applyHex("dddddd"));
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(applyHex("efefef"));
    setSelectedBackgroundView(selected);
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (pf::View* v : {static_cast<pf::View*>(_imgvIcon), static_cast<pf::View*>(_lblName),
                        static_cast<pf::View*>(_lblTime), static_cast<pf::View*>(_lblMessage),
                        static_cast<pf::View*>(_btnAgree), static_cast<pf::View*>(_btnIgnore),
                        static_cast<pf::View*>(_ivCertification), static_cast<pf::View*>(_ivLine)})
        contentView()->addSubview(v);
}

double CellForCircleMemberApplyList::heightWithModel(const GXCircleApplyModel& apply) {
    return applyMessageHeight(apply.mdlMessage) + kApplyFixedHeight;
}

void CellForCircleMemberApplyList::loadData(const std::shared_ptr<GXCircleApplyModel>& apply,
                                            pf::Control::Action agree, pf::Control::Action ignore) {
    _apply = apply;
    freshLoad();
    // For a null application _apply is already cleared and freshLoad has run, but nothing below
    // touches the labels, the buttons or the frame.
    if (!apply) return;
    downloadAuthIcon(_ivCertification, apply->urlAuthIcon);
    if (!apply->mdlImage.isNull()) {
        _imgvIcon->setImage(pf::Image(apply->mdlImage));
    } else {
        _imgvIcon->setImage(pf::Image::named(GXUser::defaultHeadForSex(apply->mdlGender)));
        // The callback holds the model weakly and the view through a QPointer, as the picture may
        // arrive after either is gone. Once stored in the model, it is taken from there at the
        // next fill, without a fetch.
        std::weak_ptr<GXCircleApplyModel> shown = apply;
        QPointer<pf::ImageView> icon(_imgvIcon);
        loadHead(apply->mdlImageUrlUser, [shown, icon](const QImage& image) {
            if (auto a = shown.lock()) a->mdlImage = image;
            if (icon) icon->setImage(pf::Image(image));
        });
    }
    _lblName->setText(apply->mdlNameUser);
    _lblTime->setText(apply->mdlTimeApply);
    _lblMessage->setText(apply->mdlMessage);
    // With a message measured at 34, the label spans 35 to 69, the buttons start at 35 + 34 + 10 =
    // 79 and end at 106, and the row becomes 34 + 82 = 116 high, which leaves the margin of 10.
    const double messageHeight = applyMessageHeight(apply->mdlMessage);
    const QRectF m = _lblMessage->frame();
    _lblMessage->setFrame(QRectF(m.x(), m.y(), m.width(), messageHeight));
    const double buttonsY = m.y() + messageHeight + kApplyGap;
    _btnAgree->setFrame(QRectF(_btnAgree->frame().x(), buttonsY, kApplyButtonW, kApplyButtonH));
    _btnIgnore->setFrame(QRectF(_btnIgnore->frame().x(), buttonsY, kApplyButtonW, kApplyButtonH));
    // A refilled row keeps its first handlers and ignores those passed later. A handler should
    // therefore read apply() when it is pressed and not capture the application of the first fill.
    if (agree && _btnAgree->actionCount(pf::Control::TouchUpInside) == 0)
        _btnAgree->addAction(pf::Control::TouchUpInside, std::move(agree));
    if (ignore && _btnIgnore->actionCount(pf::Control::TouchUpInside) == 0)
        _btnIgnore->addAction(pf::Control::TouchUpInside, std::move(ignore));
    setFrame(QRectF(frame().x(), frame().y(), frame().width(), heightWithModel(*apply)));
}

void CellForCircleMemberApplyList::layoutSubviews() {
    GXCell::layoutSubviews();
    if (backgroundView()) backgroundView()->setFrame(bounds());
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(bounds());
    // Lies inside the row: at a height of 116 it covers 115.5 to 116. It is placed here because it
    // follows the row's width and height.
    _ivLine->setFrame(QRectF(0, bounds().height() - 0.5, bounds().width(), 0.5));
}

#include "moc_CellForCircleMemberApplyList.cpp"
