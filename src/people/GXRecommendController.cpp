/*
 * Shows recommended users as a grid of cards and follows the chosen ones when the user enters the
 * application. The download fills _arrUsers, and showAllUsers() turns that list into cards.
 * follow() later reads the choice back from the cards' own buttons, so the cards hold the
 * selection. Both ways out of follow() end in back(), which performs the finish-login action.
 */
#include "people/GXRecommendController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIImageExtend.h"
#include "people/FindPersonService.h"
#include "people/PeopleMetrics.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"

namespace M = PeopleMetrics;

GXRecommendController::GXRecommendController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("推荐关注"));
}

void GXRecommendController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    // The top edge is 60 above the bottom of the content and the height is 40, which leaves 20
    // free below.
    _btnFollow = new pf::Button(QRectF(10, content.bottom() - 60, 300, 40));
    _btnFollow->setTitle(QStringLiteral("进入%1").arg(NSBundleGXExtend::appName()));
    _btnFollow->setTitleColor(Qt::white);
    _btnFollow->titleLabel()->setFont(pf::Font::boldSystemFont(18));
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnFollow->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnFollow->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
        pf::Control::Highlighted);
    _btnFollow->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { follow(); });
    view()->addSubview(_btnFollow);
}

void GXRecommendController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = QStringLiteral("推荐关注");
    setTitle(title);
    if (navbar()) {
        navbar()->setTitle(title);
        // Without a left view the bar offers no way back, and the page is left through follow().
        navbar()->setLeftView(nullptr);
    }
    downloadRecommendUsers();
}

// Appends what it receives, so a second call adds to the users already listed. After a refusal the
// cards are rebuilt from the unchanged list.
void GXRecommendController::downloadRecommendUsers() {
    ++_progressShown;
    GXActivity::show(true);
    FindPersonService::recommendUsers(this, [this](QList<GXUserSocial> users, const ServiceFailure& failure) {
        // Each request counts one show, and its answer takes back exactly that one.
        if (_progressShown > 0) {
            --_progressShown;
            GXActivity::hide(true);
        }
        // A transport failure is silent: the page shows only its button.
        if (failure.isTransport()) return;
        if (failure) {
            GXTipView::showWithTitle(failure.message().isEmpty() ? QString::fromUtf8(M::kNetworkFail)
                                                                 : failure.message());
        } else {
            _arrUsers.append(users);
        }
        showAllUsers();
    });
}

// Rebuilds the whole grid, with every card selected again; choices made on the old cards are lost.
void GXRecommendController::showAllUsers() {
    for (const auto& card : _arrFollowView) {
        if (!card) continue;
        card->removeFromSuperview();
        // Deletion is deferred so that a card still handling an event is not destroyed under it.
        card->deleteLater();
    }
    _arrFollowView.clear();
    const double top = navbar() ? navbar()->frame().bottom() : contentRect().top();
    for (int i = 0; i < _arrUsers.size(); ++i) {
        // Four cards to a row: index 5 falls in column 1 of row 1, which also gets the second
        // row's extra offset.
        const int column = i % 4;
        const int row = i / 4;
        const double y =
            top + M::kFollowTop + row * M::kFollowRowStep + (row == 1 ? M::kFollowSecondRowExtra : 0);
        auto* card = new GXFollowView(QRectF(column * M::kFollowColumnStep + M::kFollowLeft, y,
                                             M::kFollowCardWidth, M::kFollowCardHeight));
        card->setUser(_arrUsers.at(i));
        card->btnFollow()->setSelected(true);
        _arrFollowView.append(card);
        view()->addSubview(card);
    }
}

void GXRecommendController::follow() {
    QStringList codes;
    for (const auto& card : _arrFollowView)
        if (card && card->btnFollow()->isSelected() && !card->user().code().isEmpty())
            codes.append(card->user().code());
    if (codes.isEmpty()) {
        back(_btnFollow);
        return;
    }
    ++_progressShown;
    GXActivity::show(true);
    FindPersonService::followUsers(this, codes, [this](bool, const ServiceFailure& failure) {
        if (_progressShown > 0) {
            --_progressShown;
            GXActivity::hide(true);
        }
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            return;
        }
        // A refused follow keeps the page, silently, so that the button can be tapped again.
        if (failure) return;
        // Blocks further taps while the page is being left, so the same users are not sent twice.
        view()->setUserInteractionEnabled(false);
        for (const auto& card : _arrFollowView)
            if (card) card->refresh();
        back(_btnFollow);
    });
}

// Replaces the usual way back with the registered action; the sender is not used.
void GXRecommendController::back(pf::Control*) {
    GXScreenRegistry::performAction(QString::fromLatin1(kFinishLoginAction), this);
}

#include "moc_GXRecommendController.cpp"
