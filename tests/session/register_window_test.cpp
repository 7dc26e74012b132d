// RegisterWindow against the local service: what the user sees, what reaches the service, and
// what lands in the login window.
#include "app/register_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "app/login_window.h"
#include "net/encoding.h"
#include "net/web_request.h"
#include "tests/session/session_fixture.h"
#include "tests/support/service_base.h"

namespace yz::test {
namespace {

class RegisterWindowTest : public SessionFixture {
  protected:
    // Types into the window's boxes and presses 注册.
    static void Fill(RegisterWindow& window, const QString& account, const QString& password,
                     const QString& confirmation) {
        // The boxes are found by object name: 编辑框1 for the account, 编辑框2 for the password, 编辑框3
        // for the confirmation, and 按钮1 to submit.
        window.findChild<QLineEdit*>("编辑框1")->setText(account);
        window.findChild<QLineEdit*>("编辑框2")->setText(password);
        window.findChild<QLineEdit*>("编辑框3")->setText(confirmation);
        window.findChild<QPushButton*>("按钮1")->click();
    }
};

struct RefusedCase {
    const char* what;
    QString account, password, confirmation;
    std::vector<std::string> messages;
    bool posted;
};

// An empty box and a confirmation that differs only in case are refused before anything is posted.
// A taken account is refused by the service after one post.
TEST_F(RegisterWindowTest, RefusedFormsKeepTheWindowOpenAndTheLoginBoxesAsTheyWere) {
    const RefusedCase cases[] = {
        {"a box empty", "newbie", "", "Secret1", {"填写不完整"}, false},
        {"confirmation differs in case only",
         "newbie",
         "Secret1",
         "secret1",
         {"二次密码不重复！"},
         false},
        {"account already taken",
         "demo",
         "Secret1",
         "Secret1",
         {"帐号注册失败：该帐号已存在"},
         true},
    };
    for (const auto& c : cases) {
        Context state;
        Silence(state);
        LoginWindow login(state);
        RegisterWindow window(login);
        window.show();
        // The log is cleared for each case, so the /zc.php count covers only this case's click.
        Hook("/_test/requests?clear=1");
        // Message texts accumulate over the whole test, so only those added after this point are
        // compared.
        const size_t before = m_desktop.MessageTexts().size();
        Fill(window, c.account, c.password, c.confirmation);
        const auto all = m_desktop.MessageTexts();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.messages) << c.what;
        EXPECT_EQ(Requests("/zc.php").size(), c.posted ? 1u : 0u) << c.what;
        EXPECT_TRUE(window.isVisible()) << c.what;
        EXPECT_TRUE(login.AccountEdit()->text().isEmpty()) << c.what;
        EXPECT_TRUE(login.PasswordEdit()->text().isEmpty()) << c.what;
    }
}

TEST_F(RegisterWindowTest, UnreachableServiceShowsNothingAndKeepsTheWindow) {
    Context state;
    Silence(state);
    LoginWindow login(state);
    RegisterWindow window(login);
    window.show();
    {
        // The override lasts only for this block. Later requests go back to the local service.
        test::ServiceBaseOverride unreachable("http://127.0.0.1:1");  // nothing listens there
        Fill(window, "newbie", "Secret1", "Secret1");
    }
    EXPECT_EQ(m_desktop.MessageTexts().size(), 0u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(login.AccountEdit()->text().isEmpty());
}

TEST_F(RegisterWindowTest, ChineseAccountIsRegisteredAndCanSignInRightAway) {
    Context state;
    Silence(state);
    LoginWindow login(state);
    // The box is ticked first, to check that a successful registration leaves it ticked.
    login.RememberBox()->setChecked(true);
    RegisterWindow window(login);
    window.show();
    const QString account = QStringLiteral("新舟客");
    const QString password = QStringLiteral("船桨Ab");
    Fill(window, account, password, password);

    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"帐号注册成功！"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(login.AccountEdit()->text(), account);
    EXPECT_EQ(login.PasswordEdit()->text(), password);
    EXPECT_TRUE(login.RememberBox()->isChecked());

    // The account name travels as UTF-8, both passwords as GBK.
    const auto posts = Requests("/zc.php");
    ASSERT_EQ(posts.size(), 1u);
    // LogEscaped percent-escapes bytes the way the request log writes them, so the expected body
    // can be matched in the log line.
    const std::string gbkPassword = LogEscaped(Gbk("船桨Ab"));
    const std::string body = "zh1=" + LogEscaped("新舟客") + "&mm1=" + gbkPassword +
                             "&cfmm1=" + gbkPassword + "&xcfmm1=1";
    // The body follows the tab that ends the log line's method, path and length.
    EXPECT_NE(posts[0].find("\t" + body), std::string::npos) << posts[0];

    // What the boxes now hold signs in.
    login.StartSignIn();
    EXPECT_TRUE(WaitUntil([&] { return login.result() == QDialog::Accepted; }));
    EXPECT_FALSE(state.session.AccountKey().empty());
    EXPECT_EQ(state.session.AccountName(), Gbk("新舟客"));
}

}  // namespace
}  // namespace yz::test
