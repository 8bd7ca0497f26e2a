/*
 * Builds a strip of avatar views from a list of visitor models and lays it out under a caption and
 * a rule. Both the constructor and setArrVisitors go through refresh, which throws the old avatar
 * views away, makes new ones and asks for a layout. layoutSubviews then places the views by their
 * index in _arrViews and sizes the scrolling area to fit them. The delegate is passed on to the
 * avatar views, so the cell itself handles no taps.
 */
#include "usercenter/CellVisitors.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "usercenter/UserCenterMetrics.h"
#include "users/GXUser.h"

#include <QUrl>

namespace M = UserCenterMetrics;

CellVisitors::CellVisitors(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    _labNumber = new pf::Label();
    _labNumber->setFont(pf::Font::systemFont(M::kVisitorCaptionFont));
    _labNumber->setTextColor(UIColorHex::hexChangeFloat(QLatin1String(M::kVisitorCaptionColor)));
    _labNumber->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_labNumber);
    _ivLine = new pf::ImageView();
    _ivLine->setBackgroundColor(
        QColor::fromRgbF(M::kVisitorRuleWhite, M::kVisitorRuleWhite, M::kVisitorRuleWhite));
    contentView()->addSubview(_ivLine);
    _ivArrowLeft = new pf::ImageView(pf::Image::named(QStringLiteral("com_arrows_left")));
    contentView()->addSubview(_ivArrowLeft);
    _ivArrowRight = new pf::ImageView(pf::Image::named(QStringLiteral("com_arrows_right")));
    contentView()->addSubview(_ivArrowRight);
    _labNoVisitor = new pf::Label();
    _labNoVisitor->setText(QStringLiteral("还没有人留下足迹"));
    _labNoVisitor->setFont(pf::Font::systemFont(M::kVisitorEmptyFont));
    _labNoVisitor->setTextAlignment(pf::TextAlignment::Center);
    _labNoVisitor->setTextColor(UIColorHex::hexChangeFloat(QLatin1String(M::kVisitorEmptyColor)));
    _labNoVisitor->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_labNoVisitor);
    _scroll = new pf::ScrollView();
    _scroll->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_scroll);
    setBackgroundView(GXCell::cellBGForType(0, false));
    // With no visitors yet, this hides the arrows and shows the empty text, so a new cell is
    // consistent before its first list arrives.
    refresh();
}

CellVisitors::~CellVisitors() { _delegate = nullptr; }

void CellVisitors::setArrVisitors(const Visitors& visitors) {
    _arrVisitors = visitors;
    refresh();
}

void CellVisitors::setDelegate(GXImgViewDelegate* delegate) {
    _delegate = delegate;
    for (GXImgView* view : std::as_const(_arrViews)) view->setDelegate(delegate);
}

void CellVisitors::refresh() {
    // The old views leave the strip at once but are deleted later, from the event loop, so a
    // refresh started from inside one of their own handlers does not destroy the view still
    // running it.
    for (GXImgView* view : std::as_const(_arrViews)) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    _arrViews.clear();
    const bool any = !_arrVisitors.isEmpty();
    _ivArrowLeft->setHidden(!any);
    _ivArrowRight->setHidden(!any);
    _labNoVisitor->setHidden(any);
    for (const auto& visitor : std::as_const(_arrVisitors)) {
        // The avatar view takes a GXUser, so the visitor's fields are copied into a temporary one.
        GXUser user;
        user.setCode(visitor->mdlVisitorId);
        user.setUrlHead(QUrl(visitor->mdlVisitorIconUrl.toString()));
        user.setHead(visitor->mdlVisitorIconData);
        user.setUrlAuthIcon(visitor->urlAuthIcon.toString());
        user.setSex(visitor->gender);
        auto* view = new GXImgView();
        view->setObject(user);
        view->setDelegate(_delegate);
        view->setUrl(user.urlHead());
        // A picture already held by the model is shown directly; without one, the default head
        // that GXUser names fills the inner image view.
        if (!user.head().isNull())
            view->setImage(pf::Image(user.head()));
        else
            view->imgView()->setImage(pf::Image::named(user.defaultHead()));
        _arrViews.append(view);
        _scroll->addSubview(view);
    }
    setNeedsLayout();
}

void CellVisitors::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    if (backgroundView())
        backgroundView()->setFrame(b.adjusted(M::kPersonRowInset, 0, -M::kPersonRowInset, 0));
    _labNumber->setFrame(QRectF(M::kVisitorCaption[0], M::kVisitorCaption[1], w - M::kVisitorCaption[2],
                                M::kVisitorCaption[3]));
    _ivLine->setFrame(QRectF(M::kVisitorRuleInset, M::kVisitorRuleY, w - 2 * M::kVisitorRuleInset, 1));
    // Centres the arrows in the area below the rule, not in the whole row. If that area began at
    // 30 in a row 100 high, an arrow 20 high would get y = (100 + 30 - 20) / 2 = 55, with 25 free
    // above and below.
    const double arrowY = (h + M::kVisitorBelowRule - M::kVisitorArrow[1]) / 2;
    _ivArrowLeft->setFrame(QRectF(M::kVisitorArrowX, arrowY, M::kVisitorArrow[0], M::kVisitorArrow[1]));
    _ivArrowRight->setFrame(QRectF(w - M::kVisitorArrowX - M::kVisitorArrow[0], arrowY, M::kVisitorArrow[0],
                                   M::kVisitorArrow[1]));
    const QRectF strip(M::kVisitorStripInset, M::kVisitorBelowRule, w - 2 * M::kVisitorStripInset,
                       h - M::kVisitorBelowRule);
    // The empty text and the scroll view share one frame; refresh hides the text as soon as there
    // are visitors.
    _labNoVisitor->setFrame(strip);
    _scroll->setFrame(strip);
    double right = 0;
    for (int i = 0; i < _arrViews.size(); ++i) {
        const QRectF frame(M::kVisitorStep * i, M::kVisitorAvatarY, M::kVisitorAvatar, M::kVisitorAvatar);
        _arrViews[i]->setFrame(frame);
        // After the loop this holds the right edge of the last avatar, which becomes the content
        // width; it stays 0 with no visitors. QRectF::right() is x plus width, without the
        // off-by-one of the integer QRect.
        right = frame.right();
    }
    _scroll->setContentSize(QSizeF(right, strip.height()));
}

#include "moc_CellVisitors.cpp"
