#pragma once

#include "kit/GXStatisticController.h"
#include "router/GXObjectJumping.h"
#include "router/GXShortcutLink.h"
#include "router/GXURLJumping.h"
#include "router/ObjectLink.h"

#include <QVariantMap>

// The link router: a screen base class that opens the screen named by an in-app link, a home
// shortcut, a typed object link or a web link, and pushes it onto its own navigation controller.
// Screens showing linked content derive from it and call these operations on themselves.
//
// The target screens belong to the feature folders and are created through GXScreenRegistry by
// class name; a class nobody registered opens nothing.
class GXObjectJumpController : public GXStatisticController, public GXObjectJumping, public GXURLJumping {
    Q_OBJECT
public:
    // The takeaway home's category drawer.
    static constexpr double kTakeawayDrawerWidth = 117;
    static constexpr int kTakeawayOpenDrawerGestureMask = 14;
    static constexpr int kTakeawayCloseDrawerGestureMask = 126;

    explicit GXObjectJumpController(QObject* parent = nullptr);

    // An in-app link (head://domain/module/id) or a web link.
    void jumpWithURL(const QString& link, const QString& source);
    void jumpWithURL(const QString& link, const QString& name, const QString& source);
    // A home shortcut: announcement shortcuts open the announcements, others are in-app links.
    void jumpWithShortcut(const GXShortcutLink& shortcut, const QString& source);

    // GXURLJumping
    void jumpToHerald() override;
    void jumpToZuzOra() override;
    void jumpToActivity() override;
    void jumpToCircleDetailWithID(const QString& circleId) override;
    void jumpToDaRen() override;
    void jumpToHotCircles() override;
    void jumpToSearchPerson() override;

    void jumpToActivityProduct(const QString& name);
    // Timetable and library loans, after checking that the account is bound to a campus identity.
    void jumpToKeBiaoWith(const QString& url, const QString& source);
    void jumpToJieYueWith(const QString& url, const QString& source);
    void jumpToGradeQueryWithURL(const QString& url, const QString& source);
    void jumpToNewsWithURL(const QString& url, const QString& source);
    void jumpToNewsDetailWithURL(const QString& url, const QString& source, qint64 newsid);
    void jumpToAnnounceWithURL(const QString& url, const QString& source, qint64 zulAppID,
                               const QString& navtitle);
    void jumpToAnnounceDetailWithID(qint64 announceId, const QString& source);

    // A typed object: 1 post, 2 activity, 3 subject, 4 album, 5 circle, 6 user, 7 live event,
    // 9 web page; any other type opens nothing.
    virtual void jumpWithObject(const ObjectLink& object, const QString& source);

    // GXObjectJumping
    void jumpToPostDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToActivityDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToSubjectDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToAlbumDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToCircleDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToUserDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToDirectDetailWith(const ObjectLink& object, const QString& source) override;
    void jumpToExternalLinkWith(const ObjectLink& object, const QString& source) override;
    void jumpToShopDetailWithID(qint64 shopId, const QString& source) override;
    void jumpToGoodsDetailWithID(qint64 productId, const QString& source) override;

    // Whether a link is read as a web link (it names an http or https address anywhere).
    static bool isWebLink(const QString& link);

protected:
    // Creates the registered screen with the values and pushes it, animated.
    void pushScreen(const QString& className, const QVariantMap& values = {});
    void pushController(pf::ViewController* screen);

private:
    void checkBindingThenPush(const QString& className, const QString& nibName);
};
