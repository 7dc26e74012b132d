// MainWindow: its frame and pages, the pop-up menus, and the creation sequence against the local
// service (the order of the first requests, the end without sign-in, the closing request).
#include "app/main_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

#include "app/login_window.h"
#include "app/session_page.h"
#include "browser/folder_window.h"
#include "core/config.h"
#include "core/context.h"
#include "core/program_end.h"
#include "core/text_stores.h"
#include "net/encoding.h"
#include "tests/app/app_fixture.h"
#include "transfer/transfer_list_window.h"

namespace yz::test {
namespace {

// Acts once on the first visible top-level window of type Window, as soon as it is shown.
template <typename Window>
class WindowDriver : public QObject {
  public:
    // Polls every 20 ms from the event loop, so it can act only while events are processed, as
    // during window.Start() in the tests below; the driver must stay alive until then.
    explicit WindowDriver(std::function<void(Window&)> act) : m_act(std::move(act)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<Window*>(widget);
                // Other window types and hidden windows are skipped, so a window that is built but
                // not yet shown is left alone and the next tick looks again.
                if (!window || !window->isVisible()) continue;
                // The timer stops before the action runs, so an action that spins its own event
                // loop cannot fire the driver a second time; each driver acts at most once.
                m_timer.stop();
                m_act(*window);
                return;
            }
        });
        m_timer.start(20);
    }

  private:
    // Runs on the found window from the timer's slot.
    std::function<void(Window&)> m_act;
    // A member, so destroying the driver at the end of its scope stops the polling.
    QTimer m_timer;
};

// Signs in with the given account on the sign-in window, or closes it when the account is empty.
class LoginDriver : public WindowDriver<LoginWindow> {
  public:
    // Account and password are captured by value because the lambda runs later, after this
    // constructor has returned.
    LoginDriver(QString account, QString password)
        : WindowDriver<LoginWindow>([account, password](LoginWindow& login) {
              // An empty account stands for the user who gives up: the window is closed without
              // typing anything.
              if (account.isEmpty()) {
                  login.close();
                  return;
              }
              login.AccountEdit()->setText(account);
              login.PasswordEdit()->setText(password);
              // Clicking 按钮1 submits what was typed into the two edits.
              login.findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
          }) {}
};

// m_service, m_ended and m_desktop used below come from AppTest; m_state is the Context every
// MainWindow in these tests is built on.
class MainWindowTest : public AppTest {
  protected:
    // Signs in as demo through the real start, shows the window and shortens 时钟3 (30000 in
    // the program) to `ms`.
    QTimer* StartWithWatchdogEvery(MainWindow& window, int ms) {
        // The driver stays alive through Start(), which runs the sign-in while the driver polls
        // for the sign-in window.
        LoginDriver driver("demo", "demo123");
        EXPECT_TRUE(window.Start());
        window.show();
        // setInterval on a timer that is already running restarts it with the new interval, so the
        // next tick comes `ms` after this call.
        auto* watchdog = window.findChild<QTimer*>(QStringLiteral("时钟3"));
        watchdog->setInterval(ms);
        return watchdog;
    }

    // No folder or file list was asked for.
    void ExpectNoListLoads() {
        // The page names carry no query, so any request to these pages, whatever its pid, makes
        // the check fail.
        const auto log = ServiceRequests(*m_service);
        for (const char* page : {"GET /wdml.php", "GET /wdwj.php", "GET /sc/index.php"}) {
            EXPECT_EQ(FirstRequest(log, page), -1) << page;
        }
    }

    // Outlives each window in a test, so session values written by one start are still there for
    // the next.
    Context m_state;
};

TEST_F(MainWindowTest, FrameTabsAndStores) {
    MainWindow window(m_state);
    // Checked right after construction, before Start().
    EXPECT_EQ(window.windowTitle(), QStringLiteral("砚舟网盘客户端v2.1修正版"));
    EXPECT_EQ(window.geometry(), QRect(50, 50, 667, 424));

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
    ASSERT_NE(tabs, nullptr);
    // The tab control ends at 9 + 375 = 384, the top of the free band checked in the transfer
    // strip test.
    EXPECT_EQ(tabs->geometry(), QRect(13, 9, 635, 375));
    const QStringList titles{"上传文件", "管理文件", "个人信息", "下线推广",
                             "帐号安全", "佣金提现", "网盘设置", "网盘公告"};
    QStringList shown;
    // Tab texts are collected in tab order, so a swapped pair fails as well as a missing one.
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
        // All three timers already run after construction alone, before any sign-in.
        EXPECT_TRUE(timer->isActive()) << t.name;
    }

    // Stores outside the visible area keep their design-time texts (GBK where Chinese).
    EXPECT_EQ(window.Stores().Text(TextStore::SecurityQuestionStart), "id=\"dan\" value=\"");
    // Gbk turns the literal into GBK bytes, the form the store holds its Chinese text in.
    EXPECT_EQ(window.Stores().Text(TextStore::AnnouncementListStart), Gbk("公告列表：</div>"));
    auto* ftpUser = window.findChild<QLineEdit*>(QStringLiteral("用户名编辑框"));
    ASSERT_NE(ftpUser, nullptr);
    EXPECT_EQ(ftpUser->text(), QStringLiteral("lumoxi"));
    // The edit holds its text while hidden from the user.
    EXPECT_FALSE(ftpUser->isVisibleTo(&window));
    auto* folders = window.findChild<QWidget*>(QStringLiteral("列表框2"));
    // Checked against its own parent, so it passes whichever tab is current.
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
        // Actions are read in menu order, so the order of items is part of the check.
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
        // Three known rows replace whatever the window put in the list.
        list->clear();
        list->addItems({"a", "b", "c"});
        list->setCurrentRow(2);
        // A point on row 0, while row 2 is the current one.
        const QPoint onFirstRow = list->visualItemRect(list->item(0)).center();
        const QPoint global = list->viewport()->mapToGlobal(onFirstRow);
        // A right press goes to the viewport first, then the context-menu event, in the order the
        // window system sends them.
        QMouseEvent press(QEvent::MouseButtonPress, onFirstRow, global, Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &press);
        QContextMenuEvent context(QContextMenuEvent::Mouse, onFirstRow, global);
        QCoreApplication::sendEvent(list->viewport(), &context);

        // The menu is a pop-up, so it is waited for rather than checked at once.
        EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << l.menu;
        // Still 2: the right press must not have selected row 0.
        EXPECT_EQ(list->currentRow(), 2) << l.list;
        // Hidden so the next list starts with no menu up.
        menu->hide();
    }
}

TEST_F(MainWindowTest, SignInThenFolderPageBeforeTheFirstFilePageAndALastRequestAtTheEnd) {
    // Both ways out: the user closes the window, or the watchdog ends the program.
    const struct {
        bool watchdog;
        // Ends counted for this way only: 1 when the watchdog path is taken, 0 for a plain close.
        int programEnds;
    } ways[] = {{false, 0}, {true, 1}};
    for (const auto& way : ways) {
        // Each way starts from an empty request log.
        ClearServiceRequests(*m_service);
        // m_ended is not reset between ways, so the count is compared with its value before this
        // way.
        const int endsBefore = m_ended.Count();
        {
            // The inner scope destroys the window before the checks after it, which prove that
            // destruction sends nothing.
            MainWindow window(m_state);
            // The upload tab's browser loads its page on its own time; the requests counted
            // below are the window's, so the test waits for that page before it clears the log.
            bool uploadPageLoaded = false;
            QObject::connect(window.findChild<QWebEngineView*>(QStringLiteral("超文本浏览框1")),
                             &QWebEngineView::loadFinished, [&] { uploadPageLoaded = true; });
            LoginDriver driver("demo", "demo123");
            ASSERT_TRUE(window.Start());
            window.show();

            // Right after start the current folder id is still 0.
            EXPECT_EQ(m_state.session.CurrentFolderId(), 0);
            // The sign-in's worker writes these after the sign-in window is gone.
            auto* welcome = window.findChild<QLabel*>(QStringLiteral("标签7"));
            EXPECT_TRUE(
                WaitUntil([&] { return welcome->text() == QStringLiteral("欢迎您回来：demo"); }));
            auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("日志编辑框"));
            EXPECT_TRUE(WaitUntil(
                [&] { return log->toPlainText().contains(QStringLiteral("成功登录软件！")); }));
            // The first file page is already in the list when Start() returns, without any wait.
            EXPECT_GT(window.findChild<QListWidget*>(QStringLiteral("列表框3"))->count(), 0);

            const auto sent = ServiceRequests(*m_service);
            // Indices in the request log; FirstRequest gives -1 when no entry starts with the
            // text.
            const int folderPage = FirstRequest(sent, "GET /wdml.php?pid=1001 ");
            const int filePage = FirstRequest(sent, "GET /wdwj.php?pid=1001 ");
            EXPECT_GE(FirstRequest(sent, "POST /csx.php "), 0);
            EXPECT_GE(folderPage, 0);
            // The folder page for pid 1001 goes out before the file page.
            EXPECT_GT(filePage, folderPage);
            // No request to the file page of another pid comes before the one for 1001.
            EXPECT_EQ(FirstRequest(sent, "GET /wdwj.php"), filePage);

            // The folder list of the worker arrives; then the window goes.
            EXPECT_TRUE(WaitUntil([&] {
                return window.findChild<QListWidget*>(QStringLiteral("列表框2"))->count() > 0;
            }));
            EXPECT_TRUE(WaitUntil([&] { return uploadPageLoaded; }));
            // From here on the log holds only what closing sends.
            ClearServiceRequests(*m_service);
            if (way.watchdog) {
                window.CloseAndEndProgram();
            } else {
                window.close();
            }
            EXPECT_FALSE(window.isVisible());
            // Exactly one request, the closing read, on both ways out.
            EXPECT_EQ(ServiceRequests(*m_service),
                      std::vector<std::string>{"GET /guanli.php?pid=1 0\t"});
        }
        // Destroying the closed window sends nothing more.
        EXPECT_EQ(ServiceRequests(*m_service),
                  std::vector<std::string>{"GET /guanli.php?pid=1 0\t"});
        // Only the watchdog way ends the program.
        EXPECT_EQ(m_ended.Count() - endsBefore, way.programEnds);
        // m_state outlives the window, so the key from this sign-in is cleared before the next way
        // signs in again.
        m_state.session.SetAccountKey("");
    }
}

TEST_F(MainWindowTest, ClosingTheSignInWindowEndsTheProgramWithoutLoading) {
    ClearServiceRequests(*m_service);
    {
        MainWindow window(m_state);
        // An empty account makes the driver close the sign-in window.
        LoginDriver driver("", "");
        EXPECT_FALSE(window.Start());
        // Closing the sign-in window ends the program once, and Start() reports failure.
        EXPECT_EQ(m_ended.Count(), 1);
    }
    // Late events get 300 ms to run, so a request sent after Start() returned would still show up.
    RunEventsFor(300);
    ExpectNoListLoads();
    const auto log = ServiceRequests(*m_service);
    // Only the sign-in window's own reads went out, the closing read did not.
    EXPECT_EQ(FirstRequest(log, "GET /guanli.php?pid=1"), 0);
    // Once only; the closing read would make it two.
    EXPECT_EQ(std::count(log.begin(), log.end(), "GET /guanli.php?pid=1 0\t"), 1);
}

TEST_F(MainWindowTest, FileMenuOpensTheSelectedFileThroughTheBrowserModule) {
    MainWindow window(m_state);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("菜单"));
    // Index 1 is 打开选中文件, in the item order checked by PopUpMenusListTheirItemsInOrder.
    menu->actions().at(1)->trigger();  // "打开选中文件" with nothing selected
    // With no file row selected, the page is opened with pid -1 in the default browser.
    EXPECT_EQ(m_desktop.OpenedAddresses(),
              std::vector<std::string>{m_service->Base() + "/ym.php?pid=-1"});
}

TEST_F(MainWindowTest, StartPointsTheUploadPageAtTheSecondFolderAndFillsTheReferralText) {
    MainWindow window(m_state);
    LoginDriver driver("demo", "demo123");
    ASSERT_TRUE(window.Start());
    auto* folders = window.findChild<QListWidget*>(QStringLiteral("列表框2"));
    // The folder list is filled by a worker, so it is waited for.
    ASSERT_TRUE(WaitUntil([&] { return folders->count() > 0; }));

    ASSERT_GT(folders->count(), 2);
    EXPECT_EQ(folders->currentRow(), 1);
    // The second row carries folder id 11 in its UserRole data; that id goes into the upload
    // page's ml parameter.
    EXPECT_EQ(folders->item(1)->data(Qt::UserRole).toInt(), 11);
    auto* upload = window.findChild<QWebEngineView*>(QStringLiteral("超文本浏览框1"));
    const QString uploadPage = QString::fromStdString(
        m_service->Base() + "/sc/index1.php?zh=" + m_state.session.AccountKey() + "&ml=11");
    EXPECT_TRUE(WaitUntil([&] { return upload->url().toString() == uploadPage; }))
        << upload->url().toString().toStdString();
    auto* referral = window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框4"));
    // The referral link ends with the signed-in user number, 1001.
    EXPECT_EQ(referral->toPlainText(),
              QStringLiteral("哥们儿，快加入砚舟网盘联盟跟我一起赚外快吧，安全放心！到这里注册：") +
                  QString::fromStdString(m_service->Base() + "/zhuce.php?yq=1001"));
    auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("日志编辑框"));
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("获取文件夹完毕。")));
    window.close();
}

TEST_F(MainWindowTest, TheMainWindowGoesOnWhileTheUpdateCheckStillWaits) {
    // The test service holds its reply to /ge.txt until the release hook below.
    ServiceHook(*m_service, "/_test/hold?path=/ge.txt");
    {
        MainWindow window(m_state);
        LoginDriver driver("demo", "demo123");
        ASSERT_TRUE(window.Start());
        // The first file page is in although the version file has not come yet.
        EXPECT_GT(window.findChild<QListWidget*>(QStringLiteral("列表框3"))->count(), 0);
        auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("日志编辑框"));
        EXPECT_FALSE(log->toPlainText().contains(QStringLiteral("当前软件是最新版本。")));

        // Once the reply is released, the up-to-date line reaches the log.
        ServiceHook(*m_service, "/_test/release?path=/ge.txt");
        EXPECT_TRUE(WaitUntil(
            [&] { return log->toPlainText().contains(QStringLiteral("当前软件是最新版本。")); }));
        window.close();
    }
}

TEST_F(MainWindowTest, AnEndAskedForWhileTheSignInWindowIsUpIsNotLost) {
    // A QQ answer has set a key, and the watchdog ends the program before the sign-in window is
    // gone: leaving the sign-in window's loop must not let the start go on.
    ClearServiceRequests(*m_service);
    MainWindow window(m_state);
    // A plain WindowDriver, so the test decides what happens on the sign-in window instead of
    // signing in.
    WindowDriver<LoginWindow> driver([this](LoginWindow& login) {
        // A key is in the session as if a sign-in had answered.
        m_state.session.SetAccountKey("stalekey");
        // The end is asked for while the sign-in window is still up.
        EndProgram();
        login.close();  // what leaving every event loop does to the modal window
    });
    // Start() fails although the session now holds a key.
    EXPECT_FALSE(window.Start());
    RunEventsFor(200);
    // No list is loaded afterwards either.
    ExpectNoListLoads();
}

TEST_F(MainWindowTest, TheWatchdogEndsTheProgramAfterItsMessageWithTheClosingRead) {
    MainWindow window(m_state);
    // Watchdog ticks every 50 ms instead of 30000.
    QTimer* watchdog = StartWithWatchdogEvery(window, 50);

    // Several ticks pass while the service still accepts the sign-in: no end and no message.
    RunEventsFor(300);
    EXPECT_EQ(m_ended.Count(), 0);
    EXPECT_TRUE(m_desktop.Messages().empty());

    ClearServiceRequests(*m_service);
    size_t requestsWhenShown = 0;
    // Records how many closing reads had been sent at the moment the message is shown.
    m_desktop.OnMessage([&](const std::string&) {
        requestsWhenShown = RequestsTo(ServiceRequests(*m_service), "/guanli.php").size();
    });
    // The test service now treats demo as signed in elsewhere, which the next watchdog tick should
    // see.
    ServiceHook(*m_service, "/_test/signin-elsewhere?name=demo");
    ASSERT_TRUE(WaitUntil([&] { return m_ended.Count() > 0; }));
    RunEventsFor(300);
    // An empty callback removes the recorder so later messages are not counted.
    m_desktop.OnMessage({});

    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{kSignedInElsewhereMessage});
    EXPECT_EQ(requestsWhenShown, 0u) << "the message comes before the closing read";
    EXPECT_EQ(RequestsTo(ServiceRequests(*m_service), "/guanli.php"),
              std::vector<std::string>{"GET /guanli.php?pid=1 0\t"});
    EXPECT_EQ(m_ended.Count(), 1);
    EXPECT_FALSE(window.isVisible());
    // The watchdog is stopped once the program has ended.
    EXPECT_FALSE(watchdog->isActive());
}

TEST_F(MainWindowTest, ClosingTheWindowStopsTheWatchdog) {
    MainWindow window(m_state);
    QTimer* watchdog = StartWithWatchdogEvery(window, 20);
    ServiceHook(*m_service, "/_test/signin-elsewhere?name=demo");
    // Closed before the watchdog's next tick can see the sign-in elsewhere.
    window.close();
    RunEventsFor(300);
    // With the window closed the watchdog stays stopped, so no message and no end follow.
    EXPECT_FALSE(watchdog->isActive());
    EXPECT_TRUE(m_desktop.Messages().empty());
    EXPECT_EQ(m_ended.Count(), 0);
}

TEST_F(MainWindowTest, EveryListMenuItemReachesItsOperation) {
    // User number and key are set directly, so the menu items have values to send without a
    // sign-in.
    m_state.session.SetUserNo("1001");
    m_state.session.SetAccountKey("somekey");
    MainWindow window(m_state);
    const std::string base = m_service->Base();
    const struct {
        const char* menu;
        const char* item;
        std::string question;  // answered No
        std::string opened;    // address given to the default browser
        std::string request;   // the first request the item sends
    } items[] = {
        {"目录", "刷新文件夹", "", "", "GET /sc/index.php?zh=somekey&ml=0 "},
        {"目录", "打开文件夹", "", base + "/wdwj.php?pid=1001&ml=-1", ""},
        {"目录", "删除文件夹", "是否删除该文件夹？", "", ""},
        {"目录", "创建文件夹", "", "", "GET /sc/index.php?zh=somekey "},
        {"菜单", "删除选中文件", "是否删除？", "", ""},
        {"菜单", "打开选中文件", "", base + "/ym.php?pid=-1", ""},
    };
    for (const auto& item : items) {
        ClearServiceRequests(*m_service);
        m_desktop.ClearMessages();
        // Addresses opened earlier are counted, so only one opened by this item is compared.
        const size_t opened = m_desktop.OpenedAddresses().size();
        QAction* action = nullptr;
        for (QAction* a : window.findChild<QMenu*>(QString::fromUtf8(item.menu))->actions()) {
            // Item texts are unique within a menu, so at most one action matches.
            if (a->text() == QString::fromUtf8(item.item)) action = a;
        }
        ASSERT_NE(action, nullptr) << item.item;
        // The folder window is modal: it is closed as soon as it shows.
        WindowDriver<FolderWindow> closer([](FolderWindow& w) { w.reject(); });
        action->trigger();
        // 100 ms for the item's message, browser call or request to appear.
        RunEventsFor(100);

        const auto messages = m_desktop.MessageTexts();
        EXPECT_EQ(messages.empty() ? std::string() : messages.front(), item.question) << item.item;
        const auto addresses = m_desktop.OpenedAddresses();
        EXPECT_EQ(addresses.size() > opened ? addresses.back() : std::string(), item.opened)
            << item.item;
        const auto sent = ServiceRequests(*m_service);
        if (item.request.empty()) {
            // gtest evaluates the streamed message only when the check fails, so sent.front() is
            // reached only when the log is not empty.
            EXPECT_TRUE(sent.empty()) << item.item << ": " << sent.front();
        } else {
            // Index 0: the item's request is the first one sent after the log was cleared.
            EXPECT_EQ(FirstRequest(sent, item.request), 0) << item.item;
        }
    }
}

TEST_F(MainWindowTest, UploadHereWithNoFolderSelectedShowsTheUploadTabWithFolderMinusOne) {
    m_state.session.SetAccountKey("somekey");
    MainWindow window(m_state);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
    // The 管理文件 tab is made current first, so the switch back to index 0 can be seen.
    tabs->setCurrentIndex(1);
    QAction* uploadHere = nullptr;
    for (QAction* a : window.findChild<QMenu*>(QStringLiteral("目录"))->actions()) {
        if (a->text() == QStringLiteral("上传文件到此处")) uploadHere = a;
    }
    ASSERT_NE(uploadHere, nullptr);
    uploadHere->trigger();
    EXPECT_EQ(tabs->currentIndex(), 0);
    auto* upload = window.findChild<QWebEngineView*>(QStringLiteral("超文本浏览框1"));
    // No folder row is selected, so ml is -1.
    EXPECT_EQ(upload->url().toString().toStdString(),
              m_service->Base() + "/sc/index1.php?zh=somekey&ml=-1");
    // The session's current folder id is not changed by this item.
    EXPECT_EQ(m_state.session.CurrentFolderId(), 0);
}

TEST_F(MainWindowTest, TheUploadQueueIsWiredToItsButtonsBarAndMenu) {
    MainWindow window(m_state);
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("进度条"));
    EXPECT_EQ(bar->value(), 0);  // a Qt bar never set reads -1
    auto* button = window.findChild<QPushButton*>(QStringLiteral("上传按钮"));
    EXPECT_EQ(button->text(), QStringLiteral("上传"));
    // The server address edit is filled with FtpHost().
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("服务器ip编辑框"))->text().toStdString(),
              FtpHost());
    // An empty queue: the click sends nothing and writes nothing.
    ClearServiceRequests(*m_service);
    // Clicked with nothing queued.
    button->click();
    RunEventsFor(50);
    EXPECT_TRUE(button->isEnabled());
    // The speed timer does not start for an empty queue.
    EXPECT_FALSE(window.findChild<QTimer*>(QStringLiteral("上传速度时钟"))->isActive());
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("日志编辑框"))->toPlainText(),
              QString());
    // Nothing reaches the service either.
    EXPECT_EQ(ServiceRequests(*m_service), std::vector<std::string>{});
}

// What the window system delivers when files are dropped on a widget: enter, then drop.
void DropOn(QWidget* target, const QList<QUrl>& urls) {
    // Lives on the stack; sendEvent delivers each event at once, so the data outlives both.
    QMimeData data;
    data.setUrls(urls);
    // The enter comes first, as the window system sends it, then the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

TEST_F(MainWindowTest, TheTransferStripSitsBelowTheTabsAndDropsWaitForTheSignIn) {
    MainWindow window(m_state);
    auto* status = window.findChild<QLabel*>(QStringLiteral("传输状态"));
    auto* listButton = window.findChild<QPushButton*>(QStringLiteral("传输列表按钮"));
    ASSERT_NE(status, nullptr);
    ASSERT_NE(listButton, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("传输空闲"));
    EXPECT_EQ(listButton->text(), QStringLiteral("传输列表"));
    // In the free band: below the tab control (ending at 384), inside the 667 by 424 window.
    for (QWidget* w : {static_cast<QWidget*>(status), static_cast<QWidget*>(listButton)}) {
        // QRect(13, 9, 635, 375).bottom() is 383, so 384 is the first row below the tab control.
        EXPECT_GE(w->geometry().top(), 384);
        // Streams the bottom edge, so a failure shows how far the widget sticks out.
        EXPECT_TRUE(QRect(0, 0, 667, 424).contains(w->geometry())) << w->geometry().bottom();
        EXPECT_TRUE(w->isVisibleTo(&window));
    }

    // Before the sign-in a drop does nothing, not even the folder's message.
    const QUrl folder = QUrl::fromLocalFile(QDir::tempPath());
    auto* queue = window.findChild<QListWidget*>(QStringLiteral("列表框1"));
    // Dropped on the window itself before Start().
    DropOn(&window, {folder});
    EXPECT_TRUE(m_desktop.MessageTexts().empty());

    LoginDriver driver("demo", "demo123");
    ASSERT_TRUE(window.Start());
    window.show();
    // A folder dropped on the web page of the upload tab: refused with a message, nothing
    // queued.
    DropOn(window.findChild<QWebEngineView*>(QStringLiteral("超文本浏览框1")), {folder});
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"暂不支持上传文件夹，请选择文件"});
    // The upload queue 列表框1 stays empty.
    EXPECT_EQ(queue->count(), 0);

    // "传输列表" opens the one transfer list, a window that is not modal.
    listButton->click();
    // A second click must not make a second list.
    listButton->click();
    // Children of the window, so the list found here is the one the button opened.
    const auto lists = window.findChildren<TransferListWindow*>();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists.front()->isVisible());
    EXPECT_FALSE(lists.front()->isModal());
    EXPECT_EQ(lists.front()->windowTitle(), QStringLiteral("传输列表"));
    // The list's log box shows the same sign-in line as the main log.
    EXPECT_TRUE(WaitUntil([&] {
        return lists.front()->LogBox()->toPlainText().contains(QStringLiteral("成功登录软件！"));
    }));
    window.close();
}

}  // namespace
}  // namespace yz::test
