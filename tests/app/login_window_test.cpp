// LoginWindow against the local service: sign-in and its failures, remembered credentials,
// the update check, and closing without an account.
#include "app/login_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "app/credentials.h"
#include "app/credentials_file.h"
#include "app/ini_file.h"
#include "app/update_check.h"
#include "core/context.h"
#include "net/encoding.h"
#include "tests/app/app_fixture.h"
#include "tests/support/capture_server.h"
#include "tests/support/service_base.h"

namespace yz::test {
namespace {

// Log lines and the welcome caption are collected under one mutex, because the test reads them
// while waiting.
class LoginWindowTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Deletes the stored credentials so each test starts with nothing to restore.
        std::remove(CredentialsFilePath().c_str());
        m_state.log.SetListener([this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log += line;
        });
        m_state.setWelcomeCaption = [this](const std::string& caption) {
            std::lock_guard lock(m_logMutex);
            m_caption = caption;
        };
    }

    std::string Log() {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }
    std::string Caption() {
        std::lock_guard lock(m_logMutex);
        return m_caption;
    }

    void ClearLog() {
        std::lock_guard lock(m_logMutex);
        m_log.clear();
    }

    // Clears the session so a sign-in from an earlier case cannot satisfy the next case's checks.
    void ResetSession() {
        m_state.session.SetUserNo("");
        m_state.session.SetAccountKey("");
        m_state.session.SetAccountName("");
    }

    // A window whose start-up work (restore, then the update check's log line or question) is
    // done.
    std::unique_ptr<LoginWindow> OpenWindow() {
        ClearLog();
        const size_t before = m_desktop.Messages().size();
        auto window = std::make_unique<LoginWindow>(m_state);
        window->show();
        // Start-up counts as done once the update check has written a log line or the message
        // count has grown past its value before the window opened.
        EXPECT_TRUE(
            WaitUntil([&] { return !Log().empty() || m_desktop.Messages().size() > before; }));
        return window;
    }

    void SignIn(LoginWindow& window, const QString& account, const QString& password,
                bool remember) {
        window.AccountEdit()->setText(account);
        window.PasswordEdit()->setText(password);
        window.RememberBox()->setChecked(remember);
        const size_t before = m_desktop.Messages().size();
        // "按钮1" is the sign-in button's object name. The wait ends on acceptance or on a new
        // message, covering both outcomes.
        window.findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
        EXPECT_TRUE(WaitUntil([&] {
            return window.result() == QDialog::Accepted || m_desktop.Messages().size() > before;
        }));
    }

    Context m_state;
    std::mutex m_logMutex;
    std::string m_log;
    std::string m_caption;
};

// The second case uses a non-ASCII account, kept in the session as GBK and compared after
// conversion to UTF-8.
TEST_F(LoginWindowTest, AcceptedSignInSetsTheSessionAndCloses) {
    const struct {
        QString account, password;
        std::string userNo, utf8Name;
    } cases[] = {
        {"demo", "demo123", "1001", "demo"},
        // The service knows this account only if the name arrives in UTF-8 and the
        // password in GBK.
        {QStringLiteral("砚舟用户"), QStringLiteral("砚舟密码"), "1002", "砚舟用户"},
    };
    for (const auto& c : cases) {
        ResetSession();
        auto window = OpenWindow();
        SignIn(*window, c.account, c.password, false);

        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(m_state.session.UserNo(), c.userNo);
        // A successful sign-in is expected to store a 16-character account key.
        EXPECT_EQ(m_state.session.AccountKey().size(), 16u);
        EXPECT_EQ(GbkToUtf8(m_state.session.AccountName()), c.utf8Name);
        EXPECT_TRUE(WaitUntil([&] { return Caption() == "欢迎您回来：" + c.utf8Name; }));
        EXPECT_TRUE(WaitUntil([&] { return Log().find("成功登录软件！") != std::string::npos; }));
        EXPECT_EQ(m_ended.Count(), 0);
        EXPECT_TRUE(m_desktop.Messages().empty());
    }
}

TEST_F(LoginWindowTest, RefusedSignInShowsTheMessageAndStaysOpen) {
    auto window = OpenWindow();
    SignIn(*window, "demo", "wrong", false);

    const auto messages = m_desktop.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "登录失败，帐号密码错误！");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_state.session.AccountKey(), "");
    EXPECT_EQ(m_state.session.UserNo(), "");

    // Another try in the same window works.
    SignIn(*window, "demo", "demo123", false);
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(LoginWindowTest, UnreachableServiceFailsLikeAWrongPassword) {
    auto window = OpenWindow();
    // With the service destroyed, the sign-in request cannot connect and must still end in the
    // refusal message.
    m_service.reset();  // the port is closed now
    SignIn(*window, "demo", "demo123", false);
    const auto messages = m_desktop.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, "登录失败，帐号密码错误！");
    EXPECT_EQ(m_state.session.AccountKey(), "");
}

// The stored value is written before the service answers, so a wrong password is remembered too. A
// one-part value, or an account containing "切割" that splits into three parts, restores empty boxes
// with the box still checked.
TEST_F(LoginWindowTest, RememberedCredentialsComeBackOnlyWhenAsked) {
    const struct {
        QString account, password;
        bool remember;
        QString restoredAccount, restoredPassword;
        bool restoredBox;
    } cases[] = {
        {"demo", "demo123", true, "demo", "demo123", true},
        {"demo", "wrong", true, "demo", "wrong", true},  // written before the answer
        {QStringLiteral("砚舟用户"), QStringLiteral("砚舟密码"), true, QStringLiteral("砚舟用户"),
         QStringLiteral("砚舟密码"), true},
        {"demo", "demo123", false, "", "", false},
        {"demo", "wrong", false, "", "", false},               // forgotten, whatever the answer
        {"demo", "", true, "", "", true},                      // one part: box checked, boxes empty
        {QStringLiteral("a切割b"), "pw", true, "", "", true},  // three parts
    };
    for (const auto& c : cases) {
        ResetSession();
        {
            auto window = OpenWindow();
            SignIn(*window, c.account, c.password, c.remember);
        }
        const std::string stored = ReadIniValue(CredentialsFilePath(), "帐号密码", "存储");
        // The stored value must be empty exactly when remembering was off.
        EXPECT_EQ(stored.empty(), !c.remember) << c.account.toStdString();

        auto next = OpenWindow();
        EXPECT_EQ(next->AccountEdit()->text(), c.restoredAccount) << c.account.toStdString();
        EXPECT_EQ(next->PasswordEdit()->text(), c.restoredPassword) << c.account.toStdString();
        EXPECT_EQ(next->RememberBox()->isChecked(), c.restoredBox) << c.account.toStdString();
        next->hide();
    }
}

TEST_F(LoginWindowTest, ADamagedStoredValueRestoresNothing) {
    std::string stored = EncryptCredentials(JoinCredentials("demo", "demo123"));
    // Sets character 5 to 'B' if it was 'A', else to 'A', so the value always changes.
    stored[5] = stored[5] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(WriteIniValue(CredentialsFilePath(), "帐号密码", "存储", stored));
    auto window = OpenWindow();
    EXPECT_EQ(window->AccountEdit()->text(), "");
    EXPECT_EQ(window->PasswordEdit()->text(), "");
    EXPECT_FALSE(window->RememberBox()->isChecked());
}

TEST_F(LoginWindowTest, ClosingWithoutAnAccountEndsTheProgramWithNoFurtherRequest) {
    auto window = OpenWindow();
    const auto before = ServiceRequests(*m_service);
    // The request to "/guanli.php?pid=1" must have been the very first one, and the version file
    // must have been fetched too.
    EXPECT_EQ(FirstRequest(before, "GET /guanli.php?pid=1"), 0);
    EXPECT_NE(FirstRequest(before, "GET /ge.txt"), -1);

    window->close();
    EXPECT_EQ(m_ended.Count(), 1);
    RunEventsFor(300);
    // After closing, the service's request list must be unchanged.
    EXPECT_EQ(ServiceRequests(*m_service), before);
}

TEST_F(LoginWindowTest, ClosedWhileItsAnswersAreOnTheirWayNothingMoreHappens) {
    // Without the close, the version file would ask about an update and the sign-in would be
    // accepted.
    StartService({"--version-file-text", "16|http://update.example/new.exe"});
    m_desktop.AnswerQuestionsWith(true);
    // The service holds its answers to the version file and the sign-in until released, so both
    // arrive only after the close.
    ServiceHook(*m_service, "/_test/hold?path=/ge.txt");
    ServiceHook(*m_service, "/_test/hold?path=/csx.php");
    {
        LoginWindow window(m_state);
        window.show();
        window.AccountEdit()->setText("demo");
        window.PasswordEdit()->setText("demo123");
        window.findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
        RunEventsFor(200);
        window.close();
        EXPECT_EQ(m_ended.Count(), 1);
        ServiceHook(*m_service, "/_test/release?path=/ge.txt");
        ServiceHook(*m_service, "/_test/release?path=/csx.php");
        // Waits for the background work so the late answers are handled before the checks below.
        m_state.background.WaitAll();
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
    RunEventsFor(100);
    EXPECT_TRUE(m_desktop.Messages().empty());
    EXPECT_TRUE(m_desktop.OpenedAddresses().empty());
    EXPECT_EQ(m_state.session.AccountKey(), "");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(m_ended.Count(), 1);
}

TEST_F(LoginWindowTest, ShortOrTokenlessAnswersAreRefusedThroughTheWindow) {
    CaptureServer server;
    ServiceBaseOverride base(server.Base());
    // Each answer is too short or lacks a usable token, and each must end like a wrong password.
    const std::string answers[] = {"abc", "ab\r\n\r\n", "1001", "1001x", "x1234"};
    for (const std::string& answer : answers) {
        server.SetResponse(CaptureServer::Answer("", answer));
        ResetSession();
        auto window = OpenWindow();
        m_desktop.ClearMessages();
        SignIn(*window, "demo", "demo123", false);
        EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"登录失败，帐号密码错误！"})
            << answer;
        EXPECT_TRUE(window->isVisible()) << answer;
        EXPECT_EQ(m_state.session.AccountKey(), "") << answer;
        EXPECT_EQ(m_state.session.UserNo(), "") << answer;
        window->hide();
    }
}

TEST_F(LoginWindowTest, RecoveryButtonOpensTheRecoveryPage) {
    auto window = OpenWindow();
    // "按钮3" is expected to open the service's "/zhaohui.php" in the browser recorder.
    window->findChild<QPushButton*>(QStringLiteral("按钮3"))->click();
    EXPECT_EQ(m_desktop.OpenedAddresses(),
              std::vector<std::string>{m_service->Base() + "/zhaohui.php"});
}

class UpdateCheckTest : public LoginWindowTest {};

// An empty file keeps the service's version 15. Any other version, older ones too, asks about an
// update, and a yes opens the given address. A file with no "|" address logs kUpdateUnknownLogLine
// instead.
TEST_F(UpdateCheckTest, LogsCurrentVersionOrOffersTheNewOne) {
    const struct {
        std::string file;  // empty: the service's own (version 15)
        bool answerYes;
        std::string log;
        bool asked;
        std::vector<std::string> opened;
    } cases[] = {
        {"", false, "当前软件是最新版本。\r\n", false, {}},
        {"16|http://update.example/new.exe", true, "", true, {"http://update.example/new.exe"}},
        {"16|http://update.example/new.exe", false, "", true, {}},
        {"14|http://update.example/old.exe", true, "", true, {"http://update.example/old.exe"}},
        {"16", true, kUpdateUnknownLogLine, false, {}},
    };
    for (const auto& c : cases) {
        m_desktop.AnswerQuestionsWith(c.answerYes);
        if (!c.file.empty()) StartService({"--version-file-text", c.file});
        // Counts are taken first, so only this case's new messages and opened addresses are
        // compared.
        const size_t asked = m_desktop.Messages().size();
        const size_t opened = m_desktop.OpenedAddresses().size();
        auto window = OpenWindow();

        EXPECT_EQ(Log(), c.log) << c.file;
        const auto messages = m_desktop.Messages();
        EXPECT_EQ(messages.size() > asked, c.asked) << c.file;
        if (c.asked) {
            EXPECT_EQ(messages.back().kind, MessageKind::Question);
            EXPECT_EQ(messages.back().text, "发现新版本，是否马上更新？");
        }
        const auto addresses = m_desktop.OpenedAddresses();
        EXPECT_EQ(std::vector<std::string>(addresses.begin() + opened, addresses.end()), c.opened)
            << c.file;
        // Hidden so it leaves no visible window behind.
        window->hide();
    }
}

}  // namespace
}  // namespace yz::test
