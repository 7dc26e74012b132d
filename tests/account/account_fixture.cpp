/*
 * Runs the account pages against one LocalService shared by the whole test suite. Each test resets
 * the service to its seed, points the temp folder at a fresh folder, signs in as demo, and builds
 * a window whose tab control holds eight pages for a new AccountPanel. Page loads are counted as
 * they start, so WaitForLoads() can wait until the panel reports as many finished. TakeRequests()
 * drains the service log.
 */
#include "tests/account/account_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "account/withdraw_record_window.h"
#include "core/config.h"
#include "net/encoding.h"
#include "net/web_request.h"
#include "tests/support/event_wait.h"
#include "tests/support/service_base.h"
#include "tests/support/service_log.h"
#include "tests/support/sign_in.h"

namespace yz::test {

std::unique_ptr<LocalService> AccountTest::s_service;

void AccountTest::SetUpTestSuite() {
    s_service = std::make_unique<LocalService>();
    ASSERT_TRUE(s_service->Running());
    UseServiceBase(s_service->Base());
    SetRequestTimeouts(5, 5);
}

void AccountTest::TearDownTestSuite() { s_service.reset(); }

void AccountTest::SetUp() {
    ASSERT_TRUE(s_service && s_service->Running());
    // The reset comes first, so sign-in and page loads see the seeded data whatever an earlier
    // test changed.
    ASSERT_EQ(ServiceHook(*s_service, "/_test/reset"), "ok");
    Config config = CurrentConfig();
    config.tempDir = m_temp.Path();
    SetConfig(config);
    SignIn("demo", "demo123");

    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(50, 50, 667, 424);
    m_tabs = new QTabWidget(m_window.get());
    m_tabs->setGeometry(13, 9, 635, 375);
    for (const char* title : {"上传文件", "管理文件", "个人信息", "下线推广", "帐号安全",
                              "佣金提现", "网盘设置", "网盘公告"}) {
        m_tabs->addTab(new QWidget(m_tabs), QString::fromUtf8(title));
    }
    // The callback captures its own copy of the shared counter rather than `this`.
    auto reloads = m_fileReloads;
    m_panel = new AccountPanel(
        m_context, m_tabs, [reloads] { ++*reloads; }, m_window.get());
}

void AccountTest::TearDown() {
    // The panel waits for its loads as it goes.
    m_window.reset();
}

void AccountTest::SignIn(const std::string& name, const std::string& password) {
    // The password goes out as GBK bytes; draining the log afterwards leaves only the test's own
    // requests in it.
    ASSERT_NO_FATAL_FAILURE(SignInSession(m_context.session, Base(), name, Utf8ToGbk(password)));
    TakeRequests();
}

void AccountTest::ShowPage(int index) {
    // Selecting the tab that is already current starts no load, so the load is started directly;
    // either way, one more load is counted.
    if (m_tabs->currentIndex() == index) {
        m_panel->StartPageLoad();
    } else {
        m_tabs->setCurrentIndex(index);
    }
    ++m_loadsStarted;
    WaitForLoads();
}

void AccountTest::WaitForLoads() {
    ASSERT_TRUE(WaitUntil([this] { return m_panel->FinishedLoads() >= m_loadsStarted; }));
}

std::vector<std::string> AccountTest::TakeRequests() { return TakeServiceRequests(*s_service); }

std::string AccountTest::PostLine(const std::string& path, const std::string& utf8Body) const {
    // The length counts the UTF-8 bytes of the body before escaping, e.g. "POST /post/mb.php?pid=K
    // 13\t" followed by the escaped "dan=a&wenti=b".
    return "POST " + path + m_context.session.AccountKey() + " " + std::to_string(utf8Body.size()) +
           "\t" + LogEscaped(utf8Body);
}

std::string AccountTest::RecordWindowText() {
    std::string text;
    bool seen = false;
    // The window is modal: it is read and closed from inside its own event loop.
    QTimer poll;
    // The timer fires every 5 ms inside the modal loop that ShowWithdrawRecords() runs, and
    // closing the window ends that loop; if no record window ever shows, seen stays false and the
    // test fails.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<WithdrawRecordWindow*>(QApplication::activeModalWidget());
        if (!window) return;
        seen = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("提现记录"));
        EXPECT_EQ(window->size(), QSize(271, 228));
        text = window->RecordBox()->toPlainText().toStdString();
        window->close();
    });
    poll.start(5);
    m_panel->ShowWithdrawRecords();
    poll.stop();
    EXPECT_TRUE(seen);
    return text;
}

std::string AccountTest::Base() { return s_service->Base(); }

std::string AccountTest::Text(const QLabel* label) { return label->text().toStdString(); }
std::string AccountTest::Text(const QLineEdit* box) { return box->text().toStdString(); }
std::string AccountTest::Text(const QAbstractButton* button) {
    return button->text().toStdString();
}
std::string AccountTest::Text(const QPlainTextEdit* box) {
    return box->toPlainText().toStdString();
}

}  // namespace yz::test
