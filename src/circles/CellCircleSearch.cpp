/*
 * Fills a row from a circle and lays it out by hand from measured text. setCircle keeps the circle
 * and calls refresh, which sets the icon and texts, lets refreshOperateButton choose the button's
 * look from the relation and asks for a new layout. layoutSubviews then stacks name and
 * description from the top, runs the counters along the bottom and puts the button at the right.
 * When only the relation of the kept circle changes, refreshOperateButton alone brings the row up
 * to date.
 */
#include "circles/CellCircleSearch.h"

#include "circlemodels/GXCircleCodes.h"
#include "circles/CircleTabMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QFontMetricsF>

namespace {
namespace M = CircleTabMetrics;

pf::Image searchButtonImage(const char* name) {
    return pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(11, 10, 11, 10));
}

// One point of slack is added to the measured advance, so a text 37.4 wide gets a frame of 38.4.
double fittedWidth(const pf::Label* label) {
    return QFontMetricsF(label->font()).horizontalAdvance(label->text()) + 1;
}
}  // namespace

CellCircleSearch::CellCircleSearch(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _ivHead(new pf::ImageView(
          QRectF(M::kSearchIcon[0], M::kSearchIcon[1], M::kSearchIcon[2], M::kSearchIcon[3]), contentView())),
      _labName(new pf::Label({}, contentView())),
      _labDesc(new pf::Label({}, contentView())),
      _labPost(new pf::Label({}, contentView())),
      _labEssence(new pf::Label({}, contentView())),
      _labMember(new pf::Label({}, contentView())),
      _ivLine1(new pf::View({}, contentView())),
      _ivLine2(new pf::View({}, contentView())),
      _ivLine3(new pf::View({}, contentView())),
      _btnOperate(new pf::Button({}, contentView())),
      _icon(this, _ivHead, {QStringLiteral("circle_ic_defaultavatar_140"), {}, {}, true, true}) {
    _ivHead->setCornerRadius(4);
    _ivHead->setClipsToBounds(true);
    _labName->setFont(pf::Font::systemFont(16));
    _labName->setTextColor(Qt::black);
    _labDesc->setFont(pf::Font::systemFont(14));
    _labDesc->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListDescriptionColor)));
    // Zero lifts the limit on lines; the cap of two lines comes from the frame height that
    // layoutSubviews computes.
    _labDesc->setNumberOfLines(0);
    _labDesc->setLineBreakMode(pf::LineBreakMode::CharWrap);
    const QColor grey = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kListCounterColor));
    for (pf::Label* label : {_labPost, _labEssence, _labMember}) {
        label->setFont(pf::Font::systemFont(10));
        label->setTextColor(grey);
    }
    _labEssence->setTextAlignment(pf::TextAlignment::Center);
    _labMember->setTextAlignment(pf::TextAlignment::Right);
    _ivLine1->setBackgroundColor(grey);
    _ivLine2->setBackgroundColor(grey);
    _ivLine3->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kLineColor)));
    _ivLine3->setUserInteractionEnabled(false);
    _btnOperate->setTitleColor(Qt::white);
    _btnOperate->setTitleColor(Qt::white, pf::Control::Highlighted);
    _btnOperate->titleLabel()->setFont(pf::Font::systemFont(14));
    _btnOperate->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // A long title may shrink to 14 * 0.72 = 10.08 points before it no longer fits.
    _btnOperate->titleLabel()->setMinimumFontSize(14 * 0.72);
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("efefef")));
    setSelectedBackgroundView(selected);
}

void CellCircleSearch::setCircle(const GXCirclePtr& circle) {
    _circle = circle;
    refresh();
}

// Also serves to show changes made to the circle already held. Without a circle only the icon is
// updated and the texts keep their last values.
void CellCircleSearch::refresh() {
    _icon.show(_circle);
    if (!_circle) return;
    _labName->setText(_circle->mdlName);
    _labDesc->setText(_circle->mdlDescription);
    _labPost->setText(QStringLiteral("帖子 %1").arg(_circle->mdlNumberPost.toString()));
    _labEssence->setText(QStringLiteral("精华 %1").arg(_circle->mdlNumberEssence.toString()));
    _labMember->setText(QStringLiteral("成员 %1").arg(_circle->mdlNumberMember.toString()));
    refreshOperateButton();
    // The counter frames and the description height depend on the texts just set, so they must be
    // computed again.
    setNeedsLayout();
}

// Every path sets the hidden state, because a reused row may still carry the look of the circle it
// showed before.
void CellCircleSearch::refreshOperateButton() {
    if (!_circle) return;
    struct Look {
        const char* title;
        const char* normal;
        const char* pressed;
        bool taps;
    };
    const char* a1[2] = {"com_bt_a1_normal", "com_bt_a1_pressed"};
    const char* a3[2] = {"com_bt_a3_normal", "com_bt_a3_pressed"};
    std::optional<Look> look;
    switch (_circle->relation) {
        case int(GXCircleRelation::Member):
            look = Look{"退出", a3[0], a3[1], true};
            break;
        case int(GXCircleRelation::NotMember):
        case int(GXCircleRelation::NotMemberAgain):
            look = Look{"加入", a1[0], a1[1], true};
            break;
        // A pending application shows its title but takes no taps, since taps is false and
        // disables the button below.
        case int(GXCircleRelation::Pending):
            look = Look{"待审核", a3[0], a3[1], false};
            break;
        case int(GXCircleRelation::Owner):
            _btnOperate->setTitle(QString());
            _btnOperate->setHidden(true);
            return;
        // An unknown relation code offers no action.
        default:
            _btnOperate->setHidden(true);
            return;
    }
    // From here on look is set, since the cases that leave it empty have returned. The button is
    // shown again in case an earlier circle had hidden it.
    _btnOperate->setHidden(false);
    _btnOperate->setTitle(QString::fromUtf8(look->title));
    _btnOperate->setBackgroundImage(searchButtonImage(look->normal));
    _btnOperate->setBackgroundImage(searchButtonImage(look->pressed), pf::Control::Highlighted);
    // Set on each pass, so a row that was pending becomes tappable again when it is reused for
    // another circle.
    _btnOperate->setEnabled(look->taps);
}

void CellCircleSearch::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    if (backgroundView()) backgroundView()->setFrame(b);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(b);
    const double nameLine = QFontMetricsF(_labName->font()).height();
    // The name starts at 62 and ends at w - 67, which leaves 7 points before the button at w - 60.
    // In a row 320 wide it gets 191 points.
    _labName->setFrame(QRectF(62, 7, w - 129, nameLine));
    const QFontMetricsF descMetrics(_labDesc->font());
    // The text is measured at the label's own width and with wrapping at any character, matching
    // the label's CharWrap; another mode could give a different line count. The result is capped
    // at two lines: with a line height of 17, a text needing 51 gets 34 and one needing 17 keeps
    // 17. An empty text takes no height.
    const double descHeight =
        _labDesc->text().isEmpty()
            ? 0
            : std::min(2 * descMetrics.height(),
                       descMetrics
                           .boundingRect(QRectF(0, 0, w - 129, 1000), Qt::TextWrapAnywhere, _labDesc->text())
                           .height());
    _labDesc->setFrame(QRectF(62, _labName->frame().bottom(), w - 129, descHeight));
    const double counterHeight = QFontMetricsF(_labPost->font()).height();
    // The counters hang from the bottom edge, independent of the description: with h = 80 and a
    // counter height of 12, top is 61.
    const double top = h - 7 - counterHeight;
    double x = 62;
    _labPost->setFrame(QRectF(x, top, fittedWidth(_labPost), counterHeight));
    // Each divider has 5 points on both sides. A post counter 40 wide ends at 102, so the line
    // stands at 107 and the essence counter starts at 113. The frames must be set from left to
    // right, because each x comes from the frame before it.
    x = _labPost->frame().right() + 5;
    _ivLine1->setFrame(QRectF(x, top, 1, counterHeight));
    x += 1 + 5;
    _labEssence->setFrame(QRectF(x, top, fittedWidth(_labEssence), counterHeight));
    x = _labEssence->frame().right() + 5;
    _ivLine2->setFrame(QRectF(x, top, 1, counterHeight));
    x += 1 + 5;
    _labMember->setFrame(QRectF(x, top, fittedWidth(_labMember), counterHeight));
    _btnOperate->setFrame(
        QRectF(w - 60, (h - M::kSearchButton[1]) / 2, M::kSearchButton[0], M::kSearchButton[1]));
    _ivLine3->setFrame(QRectF(0, h - 1, w, 1));
}

#include "moc_CellCircleSearch.cpp"
