// Each campus screen drawn offscreen on the local peers: the grade lists, the grade login with and
// without its captcha row, the timetable, the loans and both panels of the running count. With
// CAMPUS_TEST_SHOTS set the pictures are written there.
#include "CampusFixture.h"
#include "campus/GXGradeDetailController.h"
#include "campus/GXGradeLoginController.h"
#include "campus/GXHeraldController.h"
#include "campus/GXNewGradeController.h"
#include "campus/GradeLoginView.h"
#include "campus/HeraldAccountManager.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"
#include "platform/ImageView.h"
#include "platform/Render.h"
#include "platform/UserDefaults.h"
#include "platform/WindowCapture.h"

#include <QBuffer>
#include <QImage>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_testing;

namespace {

class CampusScreenshotsTest : public CampusFixture {};

TEST_F(CampusScreenshotsTest, EveryScreenPaints) {
    // A plain coloured picture is enough, as the test only needs the login screen to receive a
    // decodable image. The buffer writes the PNG straight into captchaPng, which the server then
    // hands out.
    QImage captcha(100, 40, QImage::Format_RGB32);
    captcha.fill(QColor(0x27, 0x9f, 0xf3));
    QByteArray captchaPng;
    QBuffer buffer(&captchaPng);
    buffer.open(QIODevice::WriteOnly);
    captcha.save(&buffer, "PNG");
    server.http().reply("GET", "/captcha.png", Reply::raw(captchaPng, "image/png"));
    score->setCaptchaURL((server.baseUrl() + "/captcha.png").toStdString());
    // A fixed date and time keeps screens that depend on the current day the same on every run.
    pf::Clock::shared().setWallTime(QDateTime(QDate(2026, 12, 14), QTime(10, 0)).toMSecsSinceEpoch());
    // The same entry that the shortcut test finds after its binding check, stored directly because
    // no binding reply is set here.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral("2023010101"), "zulusername");

    // make runs only when the row's turn comes, so the shared state it sets applies to the screen
    // it is about to create. ready tells when the content has arrived, for screens where finished
    // requests are not enough.
    struct Row {
        const char* name;
        std::function<pf::ViewController*()> make;
        std::function<bool(pf::ViewController*)> ready;
    };
    const auto always = [](pf::ViewController*) { return true; };
    const Row rows[] = {
        {"grades-new", [] { return new GXNewGradeController(); }, always},
        {"grades-all", [] { return new GXGradeDetailController(); }, always},
        {"grades-login",
         [] {
             // The flag lives on the shared service and is set before the controller is built.
             GradeService::shareInstance().setNeedCaptcha(false);
             return new GXGradeLoginController();
         },
         always},
        {"grades-login-captcha",
         [] {
             GradeService::shareInstance().setNeedCaptcha(true);
             return new GXGradeLoginController();
         },
         [](pf::ViewController* vc) {
             // The cast relies on make in the same row having created this class. The row is ready
             // once the served picture is in the image view.
             return !static_cast<GXGradeLoginController*>(vc)->loginView()->ivCode()->image().isNull();
         }},
        {"timetable", [] { return new UCATimeTableController(); },
         [](pf::ViewController* vc) {
             return static_cast<UCATimeTableController*>(vc)->mList().size() == 17;
         }},
        {"loans", [] { return new UCABookController(); },
         [](pf::ViewController* vc) { return static_cast<UCABookController*>(vc)->loans().size() > 0; }},
        {"running-login",
         [] {
             // Without a saved account the screen shows its login panel; the next row saves one to
             // get the count.
             HeraldAccountManager::clear();
             return new GXHeraldController();
         },
         always},
        {"running-count",
         [] {
             HeraldAccountManager::saveName("213120012", "213120012");
             return new GXHeraldController();
         },
         always},
    };
    // Empty when the variable is not set, and then no picture is written.
    const QString folder = qEnvironmentVariable("CAMPUS_TEST_SHOTS");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        nav->setViewControllers({root}, false);
        flush();
        pf::ViewController* screen = row.make();
        nav->pushViewController(screen, false);
        screen->view();
        // Idle and ready must hold in the same look. A timeout is reported, but the picture is
        // still taken, which helps to see what was missing.
        EXPECT_TRUE(spinUntil([&] {
            return GXActivity::counter() == 0 && pf::Dispatcher::backgroundPending() == 0 &&
                   row.ready(screen);
        }));
        clock.advance(2000);  // counts climbed, indicators faded
        settle();
        // Taken back after each row, so the captcha row does not affect the screens after it.
        GradeService::shareInstance().setNeedCaptcha(false);
        const QImage shot = pf::WindowCapture::capture(window.get());
        // Fatal, as the checks below need a real image.
        ASSERT_FALSE(shot.isNull());
        EXPECT_FALSE(pf::Render::isBlank(shot));
        // Looks at the band from 200 to 600 pixels down at full width, so a screen that draws only
        // its top bar does not pass.
        EXPECT_FALSE(pf::Render::isBlank(shot.copy(0, 200, shot.width(), 400)));
        if (!folder.isEmpty()) shot.save(folder + "/" + row.name + ".png");
        // Clears this screen's toasts before the next row.
        toasts();
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
