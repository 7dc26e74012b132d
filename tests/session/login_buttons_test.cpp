// The login window's ways into registration and recovery.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/login_window.h"
#include "app/register_window.h"
#include "core/config.h"
#include "tests/session/session_fixture.h"

namespace yz::test {
namespace {

using LoginButtonsTest = SessionFixture;

// 按钮3 does not call the service. The desktop recorder shows it asked the default browser to open
// the recovery page.
TEST_F(LoginButtonsTest, RecoveryOpensTheServicePageInTheDefaultBrowser) {
    Context state;
    Silence(state);
    LoginWindow login(state);
    login.findChild<QPushButton*>("按钮3")->click();
    EXPECT_EQ(m_desktop.OpenedAddresses(),
              std::vector<std::string>{ServiceBase() + "/zhaohui.php"});
}

// One control of the register window: its object name, its expected geometry, and the text it
// should show.
struct Placement {
    const char* name;
    QRect rect;
    const char* text;  // nullptr: no text to check
};

// Clicking 按钮2 blocks in the register window's own modal loop. The checks therefore run from a
// timer that fires inside that loop.
TEST_F(LoginButtonsTest, RegisterButtonShowsTheRegisterWindowModallyAsLaidOut) {
    Context state;
    Silence(state);
    LoginWindow login(state);
    login.show();
    bool shown = false;
    bool modal = false;
    QString title;
    QSize size;
    // The window runs its own loop; look at it from inside, then close it.
    QTimer::singleShot(0, &login, [&] {
        // With no modal window open, shown stays false and the assertion after the click fails.
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        shown = true;
        // The window must be modal and parented to the login window, not just shown on top of it.
        modal = window->isModal() && window->parentWidget() == &login;
        title = window->windowTitle();
        size = window->size();
        const Placement placements[] = {
            {"标签1", {9, 8, 80, 24}, "帐号："},
            {"编辑框1", {8, 36, 250, 28}, nullptr},
            {"标签2", {10, 66, 80, 24}, "密码："},
            {"编辑框2", {9, 94, 249, 28}, nullptr},
            {"标签3", {9, 127, 80, 24}, "确认密码："},
            {"编辑框3", {8, 155, 250, 28}, nullptr},
            {"标签4", {10, 191, 240, 24}, "点击“注册”，即表示您同意下面 使用条款。"},
            {"编辑框4", {10, 222, 254, 80}, nullptr},
            {"按钮1", {177, 312, 80, 32}, "注册"},
        };
        for (const auto& p : placements) {
            // Object names are UTF-8 Chinese, so they are converted with fromUtf8.
            auto* control = window->findChild<QWidget*>(QString::fromUtf8(p.name));
            if (!control) {
                ADD_FAILURE() << "missing " << p.name;
                continue;
            }
            EXPECT_EQ(control->geometry(), p.rect) << p.name;
            // Text is compared only for labels and buttons that have an expected text. Edits are
            // checked for geometry only.
            if (auto* label = qobject_cast<QLabel*>(control); label && p.text) {
                EXPECT_EQ(label->text(), QString::fromUtf8(p.text)) << p.name;
            }
            if (auto* button = qobject_cast<QPushButton*>(control); button && p.text) {
                EXPECT_EQ(button->text(), QString::fromUtf8(p.text)) << p.name;
            }
        }
        // The passwords are typed in the clear, the terms are shown only.
        EXPECT_EQ(window->findChild<QLineEdit*>("编辑框2")->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(window->findChild<QPlainTextEdit*>("编辑框4")->isReadOnly());
        EXPECT_FALSE(window->findChild<QPlainTextEdit*>("编辑框4")->toPlainText().isEmpty());
        // Closing the window ends its loop, so the click below returns and the captured values can
        // be asserted.
        window->close();
    });
    login.findChild<QPushButton*>("按钮2")->click();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, QStringLiteral("帐号注册"));
    EXPECT_EQ(size, QSize(279, 392));
}

}  // namespace
}  // namespace yz::test
