#pragma once

#include "feeditems/DCDelegate.h"
#include "kit/GXActionSheetView.h"
#include "kit/GXAlertView.h"
#include "kit/GXStatisticController.h"
#include "postdetail/DynamicDetailActions.h"
#include "postdetail/DynamicDetailView.h"
#include "postdetail/DynamicDetailViewDelegate.h"
#include "postdetail/GXDynamicDetail.h"
#include "sharing/ShareHandler.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace pf {
class Button;
class Label;
class View;
}  // namespace pf

// One post: its detail over a bottom toolbar (comment, order, poster only, more). The more menu
// pins and marks essence for circle moderators, keeps favourites, shares, deletes and reports.
class DynamicDetailController final : public GXStatisticController,
                                      public GXActionSheetViewDelegate,
                                      public GXAlertViewDelegate,
                                      public DCDelegate,
                                      public DynamicDetailViewDelegate,
                                      public ShareHandlerListener {
    Q_OBJECT
    Q_PROPERTY(QString initpostid READ initpostid WRITE setInitpostid)
    Q_PROPERTY(int postType READ postType WRITE setPostType)
    Q_PROPERTY(QObject* circledc READ circledc WRITE setCircledc)
public:
    static constexpr double kToolbarHeight = 44;
    static constexpr double kToolbarButtonWidth = 80;
    static constexpr double kBadgeWidth = 70;
    static constexpr double kBadgeHeight = 25;
    static constexpr qint64 kBadgeMs = 3000;
    static constexpr qint64 kShareDelayMs = 500;

    explicit DynamicDetailController(QObject* parent = nullptr);
    ~DynamicDetailController() override;

    QString initpostid() const { return _initpostid; }
    void setInitpostid(const QString& initpostid) { _initpostid = initpostid; }
    // The kind of list of the circle tab that opened the post; kept, not used.
    int postType() const { return _postType; }
    void setPostType(int postType) { _postType = postType; }
    // The circle page that opened the post (not owned), or null: it hears how its posts changed
    // when the screen goes back.
    QObject* circledc() const { return _circledc; }
    void setCircledc(QObject* page) { _circledc = page; }

    // The shown detail; null before the first load and for a removed post.
    const std::shared_ptr<GXDynamicDetail>& detail() const { return _detail; }
    const DetailToolbarState& toolbarState() const { return _toolbar; }
    // Set after an essence change or a deletion: the circle page reloads when the screen leaves.
    bool needsCircleRefresh() const { return _needsCircleRefresh; }

    pf::View* toolbar() const { return _toolbarView; }
    pf::View* toolbarLine() const { return _toolbarLine; }
    const QList<pf::Button*>& toolbarButtons() const { return _toolbarButtons; }
    // The body: one per shown detail.
    DynamicDetailView* body() const { return _body; }

    void firstLoad();
    void pressComment();
    void pressOrder();
    void pressPosterOnly();
    void showMoreMenu();
    // The more menu's choice by index (see DetailMoreMenu).
    void gxActionDidClickButtonIndex(int index) override;
    void didClickDoneButton(GXAlertView* alert) override;
    // The report sheet's rows: four reasons, then cancel.
    static QStringList reportReasons();

    void reloadButtonClicked(pf::Button* button) override;
    // Pops (or dismisses) the screen; a circle page below hears of essence and deletion changes.
    void back(pf::Control* sender = nullptr) override;
    // The share of the post (after the more menu's choice) and the binding after an authorisation.
    void share();
    void shareManagerAuthorizeResp(const CredentialObj& resp) override;
    // The first comment's points badge.
    pf::Button* pointsBadge() const { return _badge; }

    // Taps of the body that open other screens.
    void didClickUser(const GXUser& user) override;
    void didClickMore(const QUrl& url) override;
    void didTapPosterOf(const QString& objectId, const QString& module, int index) override;
    void didClickLocation(double latitude, double longitude) override;
    void didClickLink(const QString& link) override;
    void didClickVideo(const QString& video) override;
    void didClickComment(const std::shared_ptr<GXComment>& comment) override;
    void didClickCommentImage(const QVariantList& images, int index) override;
    void dynamicDetailViewDidSelectCircle(DynamicDetailView* view, const QString& circleid) override;
    void dynamicDetailViewDidJoinCircleButtonClicked(DynamicDetailView* view, pf::Button* button) override;
    // The comment composer: a new comment or a reply; after a successful one the body reloads.
    void openComposer(const std::shared_ptr<GXComment>& replyTo);
    // What the screen does when the composer it opened has commented.
    void composerFinished(bool newComment);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    enum class Confirm { None, CancelFavorite, DeleteOwn, DeleteOther };

    void showDetail();
    void setToolbarState();
    void reloadForMode();
    void favorite();
    void pin();
    void essence();
    void deletePost(bool ownPost);
    void askToConfirm(Confirm purpose, const QString& question, const QString& confirm);
    void showProgress();
    void hideProgress();

    QString _initpostid;
    std::shared_ptr<GXDynamicDetail> _detail;
    DetailToolbarState _toolbar;
    bool _needsCircleRefresh = false;
    int _postType = 0;
    QPointer<QObject> _circledc;
    Confirm _confirm = Confirm::None;
    int _progressShown = 0;
    bool _sheetShowsReasons = false;

    pf::View* _container = nullptr;
    pf::View* _toolbarView = nullptr;
    pf::View* _toolbarLine = nullptr;
    QList<pf::Button*> _toolbarButtons;
    void moveFavoriteCount(int change);

    // Inside the screen's view: the window may take it down before this controller goes.
    QPointer<DynamicDetailView> _body;
    pf::Button* _badge = nullptr;
    int _circlePostChange = 0;
    int _circleEssenceChange = 0;
    QPointer<GXAlertView> _alert;
    QPointer<GXActionSheetView> _sheet;
};
