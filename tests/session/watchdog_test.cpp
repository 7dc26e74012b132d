// The watchdog against the local service, with 时钟3 shortened to a few milliseconds.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "app/session_check.h"
#include "app/session_page.h"
#include "core/config.h"
#include "tests/session/session_fixture.h"
#include "tests/support/capture_server.h"
#include "tests/support/service_base.h"
#include "tests/support/sign_in.h"

namespace yz::test {
namespace {

class WatchdogTest : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        Silence(m_state);
        m_timer.setInterval(20);
        CountTicks();
    }

    void TearDown() override {
        m_timer.stop();
        m_release = true;
        // Let checks already started finish before the recorders go.
        RunEventsFor(300);
        m_desktop.OnMessage({});  // it points into this test, which goes before the recorders
        SessionFixture::TearDown();
    }

    void CountTicks() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_ticks; });
    }

    // Signs "demo" in as the login window would and hands the key to the session.
    void SignIn() {
        SignInSession(m_state.session, ServiceBase(), "demo", "demo123");
    }

    std::unique_ptr<SessionWatchdog> Watch() {
        return std::make_unique<SessionWatchdog>(m_state, &m_timer, [this] { m_ended.Record(); });
    }

    // The first message box stays open until m_release is set (at the latest by TearDown).
    void HoldMessages() {
        m_desktop.OnMessage([this](const std::string&) {
            ++m_shown;
            while (!m_release) std::this_thread::yield();
        });
    }

    size_t Checks() { return Requests("/sc/index1.php?zh=").size(); }

    Context m_state;
    QTimer m_timer;
    int m_ticks = 0;
    std::atomic<bool> m_release{false};
    std::atomic<int> m_shown{0};
};

TEST_F(WatchdogTest, TicksBeforeSignInSendNothing) {
    auto watchdog = Watch();
    ASSERT_TRUE(WaitUntil([&] { return m_ticks >= 10; }));
    RunEventsFor(100);
    EXPECT_EQ(Checks(), 0u);
    EXPECT_EQ(m_ended.Count(), 0);
}

TEST_F(WatchdogTest, ValidKeyKeepsWatchingAndSignInElsewhereEndsTheProgramOnce) {
    SignIn();
    auto watchdog = Watch();
    ASSERT_TRUE(WaitUntil([&] { return Checks() >= 5; }));
    EXPECT_EQ(m_ended.Count(), 0);
    EXPECT_EQ(m_desktop.MessageTexts().size(), 0u);
    EXPECT_TRUE(m_timer.isActive());

    Hook("/_test/signin-elsewhere?name=demo");
    ASSERT_TRUE(WaitUntil([&] { return m_ended.Count() > 0; }));
    EXPECT_FALSE(m_timer.isActive());
    RunEventsFor(300);
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{kSignedInElsewhereMessage});
    EXPECT_EQ(m_ended.Count(), 1);
}

TEST_F(WatchdogTest, ChecksThatOverlapEndTheProgramOnlyOnce) {
    SignIn();
    Hook("/_test/signin-elsewhere?name=demo");
    // The first check to decide holds its message box open until the others have decided too.
    HoldMessages();
    auto watchdog = Watch();
    ASSERT_TRUE(WaitUntil([&] { return m_shown >= 1; }));
    EXPECT_FALSE(m_timer.isActive());
    // Ticks that were already under way when the timer stopped.
    const size_t before = Checks();
    m_timer.start();
    ASSERT_TRUE(WaitUntil([&] { return Checks() >= before + 3; }));
    m_timer.stop();
    RunEventsFor(100);
    EXPECT_EQ(m_ended.Count(), 0) << "the program ends after the message, not before";
    m_release = true;
    ASSERT_TRUE(WaitUntil([&] { return m_ended.Count() > 0; }));
    RunEventsFor(300);
    EXPECT_EQ(m_shown, 1);
    EXPECT_EQ(m_ended.Count(), 1);
}

TEST_F(WatchdogTest, CheckOutlivingTheWatchdogDoesNotEndTheProgram) {
    SignIn();
    Hook("/_test/signin-elsewhere?name=demo");
    HoldMessages();
    auto watchdog = Watch();
    ASSERT_TRUE(WaitUntil([&] { return m_shown >= 1; }));
    watchdog.reset();  // MainWindow went first, by another path
    m_release = true;
    RunEventsFor(300);
    EXPECT_EQ(m_ended.Count(), 0);
}

TEST_F(WatchdogTest, OverTheWireOnlyTheExactValueWithoutTheLinkEndsTheProgram) {
    // The pages come from a real HTTP server, read by the watchdog's own ticks.
    const struct {
        const char* what;
        std::string page;
        bool ends;
    } cases[] = {
        {"link whose key reads like the value", "<a href=\"sxwj.php?zh=CTYPE html PUBLIC \">",
         false},
        {"near value: no trailing blank", "\r\n\r\n\r\n<!DOCTYPE html PUBLIC\"", false},
        {"near value: no leading line breaks", "<!DOCTYPE html PUBLIC \"-//W3C//DTD\"", false},
        {"exact value", "\r\n\r\n\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0\"", true},
    };
    CaptureServer server;
    ServiceBaseOverride base(server.Base());
    m_state.session.SetAccountKey("k");
    for (const auto& c : cases) {
        const int endsBefore = m_ended.Count();
        server.SetResponse(CaptureServer::Answer("", c.page));
        const size_t requestsBefore = server.Requests().size();
        auto watchdog = Watch();
        // Several checks for a page that must leave the program running, one for the other.
        const size_t checks = c.ends ? 1 : 3;
        ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() >= requestsBefore + checks; }));
        EXPECT_TRUE(WaitUntil([&] { return !c.ends || m_ended.Count() > endsBefore; }, 5000));
        RunEventsFor(200);
        EXPECT_EQ(m_ended.Count() - endsBefore, c.ends ? 1 : 0) << c.what;
        EXPECT_EQ(m_timer.isActive(), !c.ends) << c.what;
        EXPECT_EQ(server.LastRequest().rfind("GET /sc/index1.php?zh=k HTTP/1.0\r\n", 0), 0u)
            << c.what;
        watchdog.reset();
        m_timer.start();
    }
}

}  // namespace
}  // namespace yz::test
