#pragma once

// The takeaway's commerce services on a local Thrift server with the demo data, an application
// with a key window, and a navigation stack the screens under test are pushed on.
#include "TakeawayPeerFixture.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/NoticesTestSupport.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/AlertView.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "services/GXBuildManager.h"
#include "services/ServiceAPIManager.h"

#include <QImage>

#include <memory>

class TakeawayCartTest : public TakeawayServerTest {
protected:
    void SetUp() override {
        TakeawayServerTest::SetUp();
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
    }
    void TearDown() override {
        settle();
        nav.reset();
        flush();
        TakeawayServerTest::TearDown();
    }
    // Pushes the screen and waits for the calls its appearance makes.
    template <class Screen>
    Screen* push(Screen* screen) {
        nav->pushViewController(screen, false);
        flush();
        settle();
        flush();
        return screen;
    }
    size_t calls(const std::string& service, const std::string& method) const {
        return peer.calls(service, method).size();
    }
    // Removes the toasts and alerts from the window (the screens stay).
    void clearMessages() {
        for (pf::View* v : window->subviews()) {
            if (!qobject_cast<GXTipView*>(v) && !qobject_cast<pf::AlertView*>(v)) continue;
            v->removeFromSuperview();
            v->deleteLater();
        }
        flush();
    }
    // The system alert on the window, if any.
    pf::AlertView* alert() const {
        const auto alerts = shown<pf::AlertView>();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    // The screen drawn offscreen is not blank; with a name, the picture is kept in CAMPUS_SHOTS_DIR
    // when that names a folder.
    static bool drawn(pf::View* view, const QString& name = {}) {
        const QImage shot = pf::Render::toImage(view, 1);
        if (const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
            !folder.isEmpty() && !name.isEmpty())
            shot.save(folder + "/" + name + ".png");
        return !pf::Render::isBlank(shot);
    }

    std::unique_ptr<pf::NavigationController> nav;
};
