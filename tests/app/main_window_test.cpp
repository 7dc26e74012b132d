// MainWindow: its frame and pages, the pop-up menus, and the creation sequence against the local
// service (the order of the first requests, the end without sign-in, the closing request).
#include "app/main_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/app_state.h"
#include "app/login_window.h"
#include "app/text_stores.h"
#include "net/encoding.h"
#include "tests/app/app_fixture.h"

namespace yz::test {
namespace {

// Acts on the sign-in window as soon as it is shown: signs in with the given account, or closes
// it when the account is empty.
class LoginDriver : public QObject {
  public:
    LoginDriver(QString account, QString password)
        : m_account(std::move(account)), m_password(std::move(password)) {
        connect(&m_timer, &QTimer::timeout, this, &LoginDriver::Act);
        m_timer.start(20);
    }

  private:
    void Act() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* login = qobject_cast<LoginWindow*>(widget);
            if (!login || !login->isVisible()) continue;
            m_timer.stop();
            if (m_account.isEmpty()) {
                login->close();
                return;
            }
            login->AccountEdit()->setText(m_account);
            login->PasswordEdit()->setText(m_password);
            login->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
            return;
        }
    }

    QString m_account, m_password;
    QTimer m_timer;
};

class MainWindowTest : public AppTest {
  protected:
    AppState m_state;
};

TEST_F(MainWindowTest, FrameTabsAndStores) {
    MainWindow window(m_state);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("砚舟网盘客户端v2.1修正版"));
    EXPECT_EQ(window.geometry(), QRect(50, 50, 667, 424));

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(13, 9, 635, 375));
    const QStringList titles{"上传文件", "管理文件", "个人信息", "下线推广",
                             "帐号安全", "佣金提现", "网盘设置", "网盘公告"};
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
    EXPECT_EQ(shown, titles);

    const struct {
        const char* name;
        int interval;
    } timers[] = {{"时钟1", 1000}, {"时钟2", 1500}, {"时钟3", 30000}};
    for (const auto& t : timers) {
        auto* timer = window.findChild<QTimer*>(QString::fromUtf8(t.name));
        ASSERT_NE(timer, nullptr) << t.name;
        EXPECT_EQ(timer->interval(), t.interval) << t.name;
        EXPECT_TRUE(timer->isActive()) << t.name;
    }

    // Stores outside the visible area keep their design-time texts (GBK where Chinese).
    EXPECT_EQ(window.Stores().Text("编辑框8"), "id=\"dan\" value=\"");
    EXPECT_EQ(window.Stores().Text("编辑框31"), Gbk("公告列表：</div>"));
    auto* ftpUser = window.findChild<QLineEdit*>(QStringLiteral("用户名编辑框"));
    ASSERT_NE(ftpUser, nullptr);
    EXPECT_EQ(ftpUser->text(), QStringLiteral("lumoxi"));
    EXPECT_FALSE(ftpUser->isVisibleTo(&window));
    auto* folders = window.findChild<QWidget*>(QStringLiteral("列表框2"));
    EXPECT_TRUE(folders->isVisibleTo(folders->parentWidget()));
}

TEST_F(MainWindowTest, PopUpMenusListTheirItemsInOrder) {
    MainWindow window(m_state);
    const struct {
        const char* menu;
        QStringList items;
    } menus[] = {
        {"目录", {"刷新文件夹", "打开文件夹", "删除文件夹", "创建文件夹", "上传文件到此处"}},
        {"菜单", {"删除选中文件", "打开选中文件", "下载该文件"}},
        {"文件", {"删除"}},
    };
    for (const auto& m : menus) {
        auto* menu = window.findChild<QMenu*>(QString::fromUtf8(m.menu));
        ASSERT_NE(menu, nullptr) << m.menu;
        QStringList items;
        for (QAction* action : menu->actions()) items << action->text();
        EXPECT_EQ(items, m.items) << m.menu;
    }
}

TEST_F(MainWindowTest, RightPressShowsTheListsMenuWithoutMovingTheSelection) {
    MainWindow window(m_state);
    window.show();
    const struct {
        const char* list;
        const char* menu;
    } lists[] = {{"列表框2", "目录"}, {"列表框3", "菜单"}};
    for (const auto& l : lists) {
        auto* list = window.findChild<QListWidget*>(QString::fromUtf8(l.list));
        auto* menu = window.findChild<QMenu*>(QString::fromUtf8(l.menu));
        list->clear();
        list->addItems({"a", "b", "c"});
        list->setCurrentRow(2);
        const QPoint onFirstRow = list->visualItemRect(list->item(0)).center();
        const QPoint global = list->viewport()->mapToGlobal(onFirstRow);
        QMouseEvent press(QEvent::MouseButtonPress, onFirstRow, global, Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &press);
        QContextMenuEvent context(QContextMenuEvent::Mouse, onFirstRow, global);
        QCoreApplication::sendEvent(list->viewport(), &context);

        EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << l.menu;
        EXPECT_EQ(list->currentRow(), 2) << l.list;
        menu->hide();
    }
}

TEST_F(MainWindowTest, SignInThenFolderPageBeforeTheFirstFilePageAndALastRequestAtTheEnd) {
    // Both ways out: the user closes the window, or the watchdog ends the program.
    const struct {
        bool watchdog;
        int programEnds;
    } ways[] = {{false, 0}, {true, 1}};
    for (const auto& way : ways) {
        ClearServiceRequests(*m_service);
        const int endsBefore = m_ended.Count();
        {
            MainWindow window(m_state);
            LoginDriver driver("demo", "demo123");
            ASSERT_TRUE(window.Start());
            window.show();

            EXPECT_EQ(m_state.session.CurrentFolderId(), 0);
            EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("标签7"))->text(),
                      QStringLiteral("欢迎您回来：demo"));
            auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("日志编辑框"));
            EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("成功登录软件！")));
            EXPECT_GT(window.findChild<QListWidget*>(QStringLiteral("列表框3"))->count(), 0);

            const auto sent = ServiceRequests(*m_service);
            const int folderPage = FirstRequest(sent, "GET /wdml.php?pid=1001 ");
            const int filePage = FirstRequest(sent, "GET /wdwj.php?pid=1001 ");
            EXPECT_GE(FirstRequest(sent, "POST /csx.php "), 0);
            EXPECT_GE(folderPage, 0);
            EXPECT_GT(filePage, folderPage);
            EXPECT_EQ(FirstRequest(sent, "GET /wdwj.php"), filePage);

            // The folder list of the worker arrives; then the window goes.
            EXPECT_TRUE(WaitUntil([&] {
                return window.findChild<QListWidget*>(QStringLiteral("列表框2"))->count() > 0;
            }));
            ClearServiceRequests(*m_service);
            if (way.watchdog) {
                window.CloseAndEndProgram();
            } else {
                window.close();
            }
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(ServiceRequests(*m_service),
                      std::vector<std::string>{"GET /guanli.php?pid=1 0\t"});
        }
        // Destroying the closed window sends nothing more.
        EXPECT_EQ(ServiceRequests(*m_service),
                  std::vector<std::string>{"GET /guanli.php?pid=1 0\t"});
        EXPECT_EQ(m_ended.Count() - endsBefore, way.programEnds);
        m_state.session.SetAccountKey("");
    }
}

TEST_F(MainWindowTest, ClosingTheSignInWindowEndsTheProgramWithoutLoading) {
    ClearServiceRequests(*m_service);
    {
        MainWindow window(m_state);
        LoginDriver driver("", "");
        EXPECT_FALSE(window.Start());
        EXPECT_EQ(m_ended.Count(), 1);
    }
    RunEventsFor(300);
    const auto log = ServiceRequests(*m_service);
    for (const char* page : {"GET /wdml.php", "GET /wdwj.php", "GET /sc/index.php"}) {
        EXPECT_EQ(FirstRequest(log, page), -1) << page;
    }
    // Only the sign-in window's own reads went out, the closing read did not.
    EXPECT_EQ(FirstRequest(log, "GET /guanli.php?pid=1"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GET /guanli.php?pid=1 0\t"), 1);
}

TEST_F(MainWindowTest, FileMenuOpensTheSelectedFileThroughTheBrowserModule) {
    MainWindow window(m_state);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("菜单"));
    menu->actions().at(1)->trigger();  // "打开选中文件" with nothing selected
    EXPECT_EQ(m_desktop.OpenedAddresses(),
              std::vector<std::string>{m_service->Base() + "/ym.php?pid=-1"});
}

}  // namespace
}  // namespace yz::test
