/*
 * Shows four counters of a user as equal tiles side by side and reports taps on them. The
 * constructor builds the tiles through makeTile, which ties each button to one delegate method;
 * setUserModel stores a copy of the model and refresh writes its counts into the tiles. A tap goes
 * to the delegate set at that moment, and without one it does nothing.
 */
#include "usercenter/CellSocialInfo.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "session/GXUserCenterModel.h"
#include "userrows/SocialInfoButton.h"

CellSocialInfo::CellSocialInfo(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    // Added before the tiles, so it lies behind them.
    _ivbg = new pf::ImageView();
    contentView()->addSubview(_ivbg);
    _btnPost = makeTile(QStringLiteral("帖子"), QStringLiteral("user_ic_posts"), true,
                        &SocailInfoDelegate::socialInfoDidClickPost);
    _btnActivity = makeTile(QStringLiteral("活动"), QStringLiteral("user_ic_activity"), false,
                            &SocailInfoDelegate::socialInfoDidClickActivity);
    _btnCollect = makeTile(QStringLiteral("收藏"), QStringLiteral("user_ic_collect"), true,
                           &SocailInfoDelegate::socialInfoDidClickCollect);
    _btnComment = makeTile(QStringLiteral("评论"), QStringLiteral("user_ic_comment"), false,
                           &SocailInfoDelegate::socialInfoDidClickComment);
}

CellSocialInfo::~CellSocialInfo() { _delegate = nullptr; }

// The left flag picks the pair of backgrounds, for example user_icbg_left_normal and
// user_icbg_left_select. report points to a SocailInfoDelegate method; the tap action keeps it and
// calls it with this tile, and as the method is virtual, the delegate's own override runs.
SocialInfoButton* CellSocialInfo::makeTile(const QString& title, const QString& icon, bool left,
                                           void (SocailInfoDelegate::*report)(SocialInfoButton*)) {
    auto* tile = new SocialInfoButton();
    tile->labTitle()->setText(title);
    tile->ivIcon()->setImage(pf::Image::named(icon));
    const QString side = left ? QStringLiteral("left") : QStringLiteral("right");
    tile->button()->setBackgroundImage(pf::Image::named(QStringLiteral("user_icbg_%1_normal").arg(side)),
                                       pf::Control::Normal);
    tile->button()->setBackgroundImage(pf::Image::named(QStringLiteral("user_icbg_%1_select").arg(side)),
                                       pf::Control::Highlighted);
    tile->button()->addAction(pf::Control::TouchUpInside, [this, tile, report](pf::Control*) {
        if (_delegate) (_delegate->*report)(tile);
    });
    contentView()->addSubview(tile);
    return tile;
}

void CellSocialInfo::setUserModel(const GXUserCenterModel* model) {
    if (model)
        _userModel = *model;
    else
        _userModel.reset();
    refresh();
}

void CellSocialInfo::refresh() {
    // Used while no model is set. It is declared before m because m may refer to it until the
    // function ends.
    const GXUserCenterModel empty;
    const GXUserCenterModel& m = _userModel ? *_userModel : empty;
    _btnPost->labNumber()->setText(QString::number(m.numberPosts));
    _btnActivity->labNumber()->setText(QString::number(m.numberActivities));
    _btnCollect->labNumber()->setText(QString::number(m.numberFavorites));
    _btnComment->labNumber()->setText(QString::number(m.numberComments));
    setNeedsLayout();
}

void CellSocialInfo::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF b = bounds();
    _ivbg->setFrame(b);
    // At a width of 320 each tile is 80 wide, and they start at 0, 80, 160 and 240.
    const double w = b.width() / 4;
    SocialInfoButton* tiles[] = {_btnPost, _btnActivity, _btnCollect, _btnComment};
    for (int i = 0; i < 4; ++i) tiles[i]->setFrame(QRectF(i * w, 0, w, b.height()));
}

#include "moc_CellSocialInfo.cpp"
