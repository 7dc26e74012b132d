// QQ sign-in offscreen: the embedded browser on the service's page, the poll that shares its
// cookies, and the answers the poll must ignore.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "app/credentials.h"
#include "app/credentials_file.h"
#include "app/ini_file.h"
#include "app/login_window.h"
#include "app/qq_login_window.h"
#include "core/config.h"
#include "net/encoding.h"
#include "tests/session/session_fixture.h"

namespace yz::test {
namespace {

using QqLoginTest = SessionFixture;

// Looks for the QQ window while it runs its own loop; gives up (closes it) after the deadline so
// that a broken flow fails instead of hanging.
class QqWindowDriver {
  public:
    // The timer ticks every 100 ms on whatever loop is running, here the QQ window's own exec
    // loop. That loop starts when the QQ button is clicked.
    QqWindowDriver(LoginWindow& login, std::function<void(QqLoginWindow&)> step, int deadlineMs)
        : m_login(login), m_step(std::move(step)), m_deadlineMs(deadlineMs) {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(100);
    }

    bool GaveUp() const { return m_gaveUp; }

  private:
    // Until the QQ window exists and is visible a tick does nothing. After the deadline the window
    // is rejected, so the blocking click returns and the test fails instead of hanging.
    void Tick() {
        auto* window = m_login.findChild<QqLoginWindow*>();
        if (!window || !window->isVisible()) return;
        if (m_clock.elapsed() > m_deadlineMs) {
            m_gaveUp = true;
            window->reject();
            return;
        }
        m_step(*window);
    }

    LoginWindow& m_login;
    std::function<void(QqLoginWindow&)> m_step;
    int m_deadlineMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    // Set only by the deadline path. A test that closes the window itself leaves it false.
    bool m_gaveUp = false;
};

TEST_F(QqLoginTest, AuthorisationInTheEmbeddedBrowserSignsInThroughTheQqButton) {
    Context state;
    Silence(state);
    LoginWindow login(state);
    login.show();
    QString address;
    QRect browserRect;
    QSize windowSize;
    QString title = "unseen";
    int pollPeriod = 0;
    bool submitted = false;
    bool asked = false;
    // Picks 砚舟用户 in the page's form and sends it, once the page is there.
    QqWindowDriver driver(
        login,
        [&](QqLoginWindow& window) {
            // Only the first URL is kept, since the form submission later moves the browser to the
            // callback page.
            if (address.isEmpty()) address = window.Browser()->url().toString();
            browserRect = window.Browser()->geometry();
            windowSize = window.size();
            title = window.windowTitle();
            pollPeriod = window.findChild<QTimer*>(QStringLiteral("时钟1"))->interval();
            // The script runs asynchronously. asked keeps a second script from starting while one
            // is pending, and submitted stops any further attempts once the form has been sent.
            if (submitted || asked) return;
            asked = true;
            window.Browser()->page()->runJavaScript(
                "(function(){var f=document.forms[0];if(!f)return false;"
                "f.uno.value='1002';f.submit();return true;})()",
                [&](const QVariant& done) {
                    asked = false;
                    submitted = submitted || done.toBool();
                });
        },
        60000);
    // The QQ window closes itself after the poll sees the authorisation. That is what lets this
    // click return.
    login.findChild<QPushButton*>("按钮4")->click();  // returns when the QQ window is gone
    ASSERT_FALSE(driver.GaveUp()) << "the poll never saw the authorisation";
    EXPECT_EQ(address.toStdString(), ServiceBase() + "/QQ/example/oauth/index.php");
    EXPECT_EQ(browserRect, QRect(0, 0, 536, 432));
    EXPECT_EQ(windowSize, QSize(521, 456));
    EXPECT_EQ(title, QString());
    EXPECT_EQ(pollPeriod, 3000);

    // The poll filled the boxes and started SignIn with what the QQ answer gave.
    ASSERT_TRUE(WaitUntil([&] { return login.result() == QDialog::Accepted; }));
    EXPECT_EQ(login.AccountEdit()->text(), QStringLiteral("砚舟用户"));
    EXPECT_EQ(login.PasswordEdit()->text(), QStringLiteral("砚舟密码"));
    EXPECT_EQ(state.session.SignInSource(), 12);
    EXPECT_EQ(state.session.AccountName(), Gbk("砚舟用户"));
    EXPECT_EQ(state.session.AccountPassword(), Gbk("砚舟密码"));
    EXPECT_EQ(state.session.UserNo(), "1002");
    EXPECT_FALSE(state.session.AccountKey().empty());
    // Exactly one sign-in post was made, with the name and password from the QQ answer.
    EXPECT_EQ(Requests("/csx.php").size(), 1u);
    EXPECT_TRUE(m_desktop.MessageTexts().empty());
}

struct GrantCase {
    const char* fields;  // what the service's poll answers: 4 fields, 3, or an empty fourth
    bool signsIn;
};

// Each case resets the service, clears the request log and authorises the process cookie session
// with the given answer shape.
TEST_F(QqLoginTest, PollIgnoresAnswersWithoutAFourthFieldAndSignsInWithOne) {
    const GrantCase cases[] = {{"3", false}, {"empty4", false}, {"4", true}};
    for (const auto& c : cases) {
        Hook("/_test/reset");
        Hook("/_test/requests?clear=1");
        // Authorises the session of the process cookies, which the poll sends.
        ASSERT_FALSE(Hook(std::string("/_test/qq?name=demo&fields=") + c.fields).empty());
        Context state;
        Silence(state);
        LoginWindow login(state);
        login.show();
        bool stillOpenAfterPolls = false;
        QqWindowDriver driver(
            login,
            [&](QqLoginWindow& window) {
                // For ignored answers the window stays open. Four polls show the answer was
                // refused repeatedly, and the step then closes the window itself.
                if (Requests("/qdlxx.php").size() < 4) return;
                stillOpenAfterPolls = true;
                window.reject();
            },
            20000);
        // Shows the QQ window directly from the login window and returns once it is closed.
        ShowQqLoginWindow(state, login, 100);
        EXPECT_FALSE(driver.GaveUp()) << c.fields;
        if (c.signsIn) {
            EXPECT_TRUE(WaitUntil([&] { return login.result() == QDialog::Accepted; })) << c.fields;
            EXPECT_EQ(state.session.SignInSource(), 12) << c.fields;
            EXPECT_EQ(login.AccountEdit()->text(), QStringLiteral("demo")) << c.fields;
            // A full answer closes the window after the first poll, so no further poll is sent.
            EXPECT_EQ(Requests("/qdlxx.php").size(), 1u) << "polling stops once answered";
        } else {
            EXPECT_TRUE(stillOpenAfterPolls) << c.fields;
            EXPECT_TRUE(state.session.AccountKey().empty()) << c.fields;
            EXPECT_EQ(state.session.SignInSource(), 0) << c.fields;
            EXPECT_TRUE(login.AccountEdit()->text().isEmpty()) << c.fields;
            // An ignored answer never leads to a sign-in post.
            EXPECT_TRUE(Requests("/csx.php").empty()) << c.fields;
        }
    }
}

// Stored credentials "old"/"older" are written first. After the QQ sign-in they hold demo's
// credentials only if the box was ticked.
TEST_F(QqLoginTest, TheRememberBoxDecidesWhetherTheQqCredentialsAreStored) {
    for (const bool remember : {true, false}) {
        Hook("/_test/reset");
        ASSERT_FALSE(Hook("/_test/qq?name=demo&fields=4").empty());
        // The value is written encrypted, the form the login window restores it from.
        ASSERT_TRUE(WriteIniValue(CredentialsFilePath(), kCredentialsSection, kCredentialsKey,
                                  EncryptCredentials(JoinCredentials("old", "older"))));
        Context state;
        Silence(state);
        LoginWindow login(state);
        login.show();
        // The restore of the stored value must not overwrite the box set below.
        ASSERT_TRUE(WaitUntil([&] { return login.AccountEdit()->text() == "old"; }));
        login.RememberBox()->setChecked(remember);
        ShowQqLoginWindow(state, login, 100);
        ASSERT_TRUE(WaitUntil([&] { return login.result() == QDialog::Accepted; })) << remember;

        const std::string stored = DecryptCredentials(
            ReadIniValue(CredentialsFilePath(), kCredentialsSection, kCredentialsKey));
        // When the box is unticked, the earlier "old" entry is cleared to an empty value, not
        // kept.
        EXPECT_EQ(stored, remember ? JoinCredentials("demo", "demo123") : "") << remember;
    }
}

}  // namespace
}  // namespace yz::test
