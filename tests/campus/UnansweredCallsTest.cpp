// Calls of every kind waiting on a server that never answers (or answers a byte now and then): a
// platform call through the hub, a score call, the academic login on its own transport and an
// academic page over HTTP. A logout, and the end of the run, give them all up at once; none of them
// answers later, and the calls placed afterwards work.
#include "CampusFixture.h"

#include "campus/CampusService.h"
#include "services/ApplicationContext.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceObject.h"
#include "support/UnansweringServer.h"

#include "OIdentityService.h"

#include <QElapsedTimer>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_testing;
using testing_support::UnansweringServer;

class Identity final : public ::Identity::OIdentityServiceNull {
public:
    void login(std::string& token, const ::Identity::TCredential&, const int64_t) override {
        token = "academic-session";
    }
    void getSimpleUser(::Identity::OUser& result) override { result.__set_nickname("小明"); }
};

// The fixture's peers behind a server that holds every request while `holding` is set and passes
// them on to the peers otherwise.
class UnansweredCallsTest : public CampusFixture {
protected:
    void SetUp() override {
        CampusFixture::SetUp();
        if (HasFatalFailure()) return;
        server.setProcessor("oIdentityService", std::make_shared<::Identity::OIdentityServiceProcessor>(
                                                    std::make_shared<Identity>()));
        ASSERT_TRUE(gate.listen());
        gate.forwardTo(server.port(), [this](const QString&) { return holding; });
        context.reset();
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(
            gate.baseUrl(),
            {{"heraldhost", gate.baseUrl()}, {"heraldappid", QString::fromLatin1(kHeraldKey)}}));
        GXSessionState::setUserCode(kStudent);
        Config::shareSingleton().setHost(gate.baseUrl() + QString::fromLatin1(CampusPeer::kAcademicPrefix));
    }

    // Places one call of each kind; each answer (or failure) is counted and its failure kept.
    void placeCalls() {
        const auto heard = [this](const ServiceFailure& failure) {
            ++answers;
            if (failure) failures << failure.message();
        };
        ServiceAPIManager::shareManager().getSimpleUser({root, [this](std::shared_ptr<ServiceObject> object) {
                                                             ++answers;
                                                             if (object->error())
                                                                 failures << object->error()->message();
                                                         }});
        GradeService::shareInstance().listNewScores(
            root, [heard](GradeService::Report, const ServiceFailure& f) { heard(f); });
        CampusService::academicLogin(
            root, QUrl(gate.baseUrl() + "/service/oIdentityService"), "213120012", "pw",
            [heard](std::shared_ptr<IdentityOUser>, const ServiceFailure& f) { heard(f); });
        CampusService::loans(root, QStringLiteral("S1"),
                             [heard](QList<CampusLoan>, const ServiceFailure& f) { heard(f); });
    }
    static constexpr int kCalls = 4;

    static bool nothingRuns() {
        const GXHTTPQueue& queue = GXHTTPQueue::shared();
        return pf::Dispatcher::backgroundPending() == 0 && queue.runningCount() + queue.waitingCount() == 0;
    }

    UnansweringServer gate{UnansweringServer::Mode::Silent};
    bool holding = true;
    int answers = 0;
    QStringList failures;
};

TEST_F(UnansweredCallsTest, ALogoutOrTheEndGivesUpEveryCallAtOnceAndNoneAnswersLater) {
    enum class Stop { Logout, EndOfRun };
    const struct {
        const char* name;
        Stop stop;
        UnansweringServer::Mode mode;
    } cases[] = {
        {"logout, silent server", Stop::Logout, UnansweringServer::Mode::Silent},
        {"logout, dripping server", Stop::Logout, UnansweringServer::Mode::Drip},
        {"end of the run, silent server", Stop::EndOfRun, UnansweringServer::Mode::Silent},
        {"end of the run, dripping server", Stop::EndOfRun, UnansweringServer::Mode::Drip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gate.setMode(c.mode);
        holding = true;
        answers = 0;
        failures.clear();
        const qsizetype heldBefore = gate.held().size();
        placeCalls();
        ASSERT_TRUE(spinUntil([&] { return gate.held().size() == heldBefore + kCalls; }))
            << gate.held().join(" | ").toStdString();

        QElapsedTimer sinceStop;
        sinceStop.start();
        if (c.stop == Stop::Logout)
            ApplicationContext::current().endSession();
        else
            pf::Dispatcher::drainBackground();
        ASSERT_TRUE(spinUntil(nothingRuns, 90000));
        RecordProperty(std::string("msToStop, ") + c.name, int(sinceStop.elapsed()));
        EXPECT_LT(sinceStop.elapsed(), 1000);
        // Whatever of them went out again would now be answered: none does, and none is heard of.
        holding = false;
        gate.closeHeld();
        spinUntil([] { return false; }, 500);
        EXPECT_TRUE(nothingRuns());
        EXPECT_EQ(answers, 0) << failures.join(" | ").toStdString();
        EXPECT_EQ(gate.held().size(), heldBefore + kCalls);

        // The calls placed afterwards (the next session's) are answered.
        placeCalls();
        ASSERT_TRUE(spinUntil([&] { return answers == kCalls; }, 20000)) << answers;
        EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
        ASSERT_TRUE(spinUntil(nothingRuns));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
