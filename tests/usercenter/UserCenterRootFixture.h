/*
 * Drives a user's home screen with data fetched over a loopback server. SetUp seeds the peer,
 * installs it on the server, makes the shell the shared application context and points the model's
 * current source at the model the shell holds. A call to acquireCurrentUser requests the home,
 * swaps in the parsed model and posts a success or failure notification, so readers of the current
 * source see each result as soon as it lands. Tests start with open() and may continue with
 * pick(). TearDown drops the navigation stack before it removes the source and the context.
 */
#pragma once

// The fixture of the current user's home against the home peer: a shell that fetches the home's
// model from the peer as the real shell does, the home's profile and photo wall on the peer, and
// the screen opened on a fresh navigation stack.
#include "UserCenterScreenTest.h"

#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "peers/HttpTestServer.h"
#include "peers/UserHomePeer.h"
#include "platform/ActionSheet.h"
#include "platform/ImagePicker.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "services/CommunityCall.h"
#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"
#include "services/PendingCall.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "usercenter/UserCenterScreens.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QStringList>

#include <memory>

namespace usercenter_root_testing {

// The shell as the home sees it: a held model that a fetch from the home peer replaces, with the
// progress indicator and the two notifications of the real shell.
class HomeShell final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return newFan; }
    void setHasNewFan(bool value) override { newFan = value; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    bool isRefreshTable() const override { return loggedIn; }
    // An unforced call starts nothing while a fetch is pending or a model is held; a forced one
    // cancels the pending fetch and starts again.
    void acquireCurrentUser(bool showProgress, bool force) override {
        // Counted before the early return, so the number is that of calls made, not of requests
        // sent.
        ++fetches;
        if (!force && (running || model)) return;
        if (running.isRunning()) {
            running.cancel();
            // Hidden only if the replaced fetch had shown the indicator, so a silent fetch never
            // hides one it did not show.
            if (runningProgress) GXActivity::hide(true);
        }
        running.reset();
        runningProgress = showProgress;
        if (showProgress) GXActivity::show(true);
        CommunityRequest request{QUrl(GXServiceURLs::userCenterMain()), RequestEffect::Read};
        request.rule = EnvelopeRule::State;
        running = CommunityCall::start(
            &owner, request, [this, showProgress](const WQJSON* envelope, const ServiceFailure& failure) {
                // Cleared before either notification is posted, so an observer that asks for
                // another fetch does not find this one still pending.
                running.reset();
                runningProgress = false;
                if (showProgress) GXActivity::hide(true);
                auto& centre = pf::NotificationCenter::defaultCenter();
                if (failure || !envelope) {
                    // A failure leaves the previous model in place.
                    centre.postNotificationName("userDetailsAcquireFailed");
                    return;
                }
                // The assignment destroys the former model, so a raw pointer taken from the
                // current source earlier must not be used after this.
                model = GXUserCenterModel::modelFromData(envelope->data().toMap());
                centre.postNotificationName("userDetailsAcquireSuccessful");
            });
    }

    // Declared before the pending call, so it is destroyed after it and outlives the call it is
    // the context of.
    QObject owner;
    PendingCall running;
    bool runningProgress = false;
    std::unique_ptr<GXUserCenterModel> model;
    bool loggedIn = true;
    bool newFan = false;
    int fetches = 0;
};

// The fill is needed because a new QImage of this size starts with undefined pixels.
inline QImage picture(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class GXUserCenterRootTest : public usercenter_testing::UserCenterScreenTest {
protected:
    void SetUp() override {
        UserCenterScreenTest::SetUp();
        registerUserCenterScreens();
        GXFileManager::createAllPath();
        // This stored value and the picker's state are reset so that nothing left by an earlier
        // test decides what the screen does.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("improveprofile");
        pf::ImagePicker::resetForTesting();
        pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWiFi);
        home.setProfile(kMe, QJsonObject{{"nameUser", "小明"}, {"flagFinish", 1}, {"point", 120}});
        home.addFile("p0.png", png(Qt::red));
        home.addFile("p1.png", png(Qt::green));
        home.setPhotos(kMe, {{"p0", "/fs/home/p0.png"}, {"p1", "/fs/home/p1.png"}});
        home.install(server, [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
        GXAppContext::setShared(&shell);
        // Reads the shell at every call, so it gives null until the first fetch succeeds and the
        // new model after a later one. It captures the fixture and therefore has to be cleared in
        // TearDown.
        GXUserCenterModel::setCurrentSource([this] { return shell.model.get(); });
    }
    void TearDown() override {
        // The screens go while the context and the model source they may read are still installed.
        nav.reset();
        flush();
        GXUserCenterModel::setCurrentSource(nullptr);
        GXAppContext::setShared(nullptr);
        pf::Reachability::resetForTesting();
        UserCenterScreenTest::TearDown();
    }
    static QByteArray png(const QColor& colour) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(8, 8, colour).save(&buffer, "PNG");
        return bytes;
    }
    GXUserCenterRootViewController* open() {
        auto* screen = new GXUserCenterRootViewController();
        screen->setShouldShowBack(false);
        push(screen);
        screen->viewWillAppear(false);
        settle();
        return screen;
    }
    // Null both when there is no sheet and when it is no longer visible, so one check covers
    // either case.
    pf::ActionSheet* sheetOf(GXUserCenterRootViewController* screen) {
        pf::ActionSheet* sheet = screen->actionSheet();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    QStringList buttonsOf(pf::ActionSheet* sheet) {
        // Titles stand in button order, so a position in this list is also the button's index on
        // the sheet; pick() relies on that.
        QStringList titles;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) titles << sheet->buttonTitleAtIndex(i);
        return titles;
    }
    // Picks a picture for the sheet's button of that title and waits for every request.
    void pick(GXUserCenterRootViewController* screen, const QString& button, const pf::PickedImage& picked) {
        pf::ActionSheet* sheet = sheetOf(screen);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(sheet);
        // Queued before the tap, so the picture is already waiting when the button opens the
        // picker.
        pf::ImagePicker::shared().enqueuePickForTesting(picked);
        sheet->tapButtonForTesting(int(buttonsOf(sheet).indexOf(button)));
        flush();
        settle();
    }

    peers::UserHomePeer home;
    HomeShell shell;
};

}  // namespace usercenter_root_testing
