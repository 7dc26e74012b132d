/*
 * Builds MainWindow's whole widget tree in one call and returns pointers to it in a
 * MainWindowControls: the fixed 667×424 window, the eight-page tab control, the visible controls
 * of the upload and file pages, hidden store controls parked at x 700, a status strip, four timers
 * and three pop-up menus. Each helper fills its own part of the same struct, so nothing may read
 * the struct before BuildMainWindowControls returns. MainWindow finds menu items by their text, so
 * the item strings here must match the strings used there.
 */
#include "app/main_window_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/config.h"
#include "ui/place.h"

namespace yz {
namespace {

// Everything hidden lies right of the visible area (the window is 667 wide).
constexpr int kOutside = 700;

// The page's tab index follows the order of calls: upload 0, files 1, account pages 2 to 7.
QWidget* AddPage(QTabWidget* tabs, const char* title) {
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QString::fromUtf8(title));
    return page;
}

// Timers are created stopped. An interval of zero or less is not set, so the timer keeps QTimer's
// default.
QTimer* AddTimer(QWidget* window, const char* name, int interval) {
    auto* timer = new QTimer(window);
    timer->setObjectName(QString::fromUtf8(name));
    if (interval > 0) timer->setInterval(interval);
    return timer;
}

// The menu's object name is its title. Item in main_window.cpp matches these texts exactly and
// returns null when one differs.
QMenu* AddMenu(QWidget* window, const char* title, std::initializer_list<const char*> items) {
    auto* menu = new QMenu(QString::fromUtf8(title), window);
    menu->setObjectName(QString::fromUtf8(title));
    for (const char* item : items) menu->addAction(QString::fromUtf8(item));
    return menu;
}

void BuildUploadPage(QWidget* page, MainWindowControls& c) {
    // The browser fills the upload page: 629×347 inside the 635×375 tab control.
    c.uploadBrowser = Place<QWebEngineView>(page, "超文本浏览框1", {0, 0, 629, 347});
    // The page's icon is shown nowhere; fetching it would only be one more request.
    c.uploadBrowser->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // The label lies over the browser's top right corner; the translucent attribute together with
    // the transparent style lets the page show through it.
    c.speedLabel = Place<QLabel>(page, "速度透明标签", {420, 4, 200, 20});
    c.speedLabel->setAttribute(Qt::WA_TranslucentBackground);
    c.speedLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    // Controls at kOutside start at x 700, past the 667-wide window, so they stay out of view even
    // if shown.
    c.openCurrentButton =
        PlaceHidden<QPushButton>(page, "按钮2", {kOutside, 10, 80, 28}, QStringLiteral("打开"));
    c.folderWindowButton = PlaceHidden<QPushButton>(page, "按钮1", {kOutside, 44, 100, 28},
                                                    QStringLiteral("设置与创建"));
    c.uploadFolderLabel = PlaceHidden<QLabel>(page, "标签8", {kOutside, 80, 240, 20},
                                              QStringLiteral("选择文件夹：默认文件夹"));
    c.welcomeLabel = PlaceHidden<QLabel>(page, "标签7", {kOutside, 104, 240, 20},
                                         QStringLiteral("欢迎您回来："));
    c.uploadQueue = PlaceHidden<QListWidget>(page, "列表框1", {kOutside, 130, 240, 100});
    c.chooseFilesButton = PlaceHidden<QPushButton>(page, "选择文件", {kOutside, 240, 80, 28},
                                                   QStringLiteral("选择文件"));
    // kOutside + 90 puts the upload button beside the 80-wide choose button, with a 10 px gap.
    c.uploadButton = PlaceHidden<QPushButton>(page, "上传按钮", {kOutside + 90, 240, 80, 28},
                                              QStringLiteral("上传"));
}

void BuildFilesPage(QWidget* page, MainWindowControls& c) {
    Place<QLabel>(page, "标签9", {8, 6, 120, 20}, QStringLiteral("我的文件夹："));
    c.folderList = Place<QListWidget>(page, "列表框2", {8, 28, 170, 312});
    Place<QLabel>(page, "标签10", {188, 6, 120, 20}, QStringLiteral("我的文件："));
    c.fileList = Place<QListWidget>(page, "列表框3", {188, 28, 433, 276});
    c.firstPageButton =
        Place<QPushButton>(page, "按钮3", {188, 312, 64, 28}, QStringLiteral("首页"));
    c.previousPageButton =
        Place<QPushButton>(page, "按钮4", {258, 312, 64, 28}, QStringLiteral("上一页"));
    c.nextPageButton =
        Place<QPushButton>(page, "按钮5", {328, 312, 64, 28}, QStringLiteral("下一页"));
    // At y 313 with a height of 26, the combo box is centred on the 28-high buttons at y 312.
    c.pageCombo = Place<QComboBox>(page, "组合框1", {400, 313, 80, 26});
    c.jumpButton =
        PlaceHidden<QPushButton>(page, "按钮6", {kOutside, 312, 64, 28}, QStringLiteral("跳转"));
}

// These controls are parented to the window rather than to a page, so they belong to no tab.
void BuildHiddenChildren(QWidget* window, MainWindowControls& c) {
    PlaceHidden<QLabel>(window, "标签5", {kOutside, 10, 80, 20}, QStringLiteral("软件日志："));
    c.log = PlaceHidden<QPlainTextEdit>(window, "日志编辑框", {kOutside, 30, 240, 120});
    PlaceHidden<QLabel>(window, "标签2", {kOutside, 160, 80, 20}, QStringLiteral("服务器IP："));
    // FtpHost() reads the config, so SetConfig has to run before the window is built, as main
    // does.
    c.ftpHost = PlaceHidden<QLineEdit>(window, "服务器ip编辑框", {kOutside + 90, 160, 150, 20},
                                       QString::fromStdString(FtpHost()));
    PlaceHidden<QLabel>(window, "标签3", {kOutside, 184, 80, 20}, QStringLiteral("用户名："));
    c.ftpUser = PlaceHidden<QLineEdit>(window, "用户名编辑框", {kOutside + 90, 184, 150, 20},
                                       QStringLiteral("lumoxi"));
    PlaceHidden<QLabel>(window, "标签4", {kOutside, 208, 80, 20}, QStringLiteral("密码："));
    c.ftpPassword = PlaceHidden<QLineEdit>(window, "密码编辑框", {kOutside + 90, 208, 150, 20},
                                           QStringLiteral("Tz4mWqR8vLdn2Ycx"));
    c.uploadPath = PlaceHidden<QLineEdit>(window, "文件路径编辑框", {kOutside, 232, 240, 20});
    c.progress = PlaceHidden<QProgressBar>(window, "进度条", {kOutside, 256, 240, 20});
    PlaceHidden<QLabel>(window, "标签1", {kOutside, 280, 240, 20});
    PlaceHidden<QLabel>(window, "标签6", {kOutside, 304, 240, 20});
    c.downloadListButton = PlaceHidden<QPushButton>(window, "按钮16", {kOutside, 328, 80, 28},
                                                    QStringLiteral("下载列表"));
}

}  // namespace

// setFixedSize pins the window at 667×424, so the absolute positions used below stay valid.
MainWindowControls BuildMainWindowControls(QWidget* window) {
    MainWindowControls c;
    window->setWindowTitle(QStringLiteral("砚舟网盘客户端v2.1修正版"));
    window->setGeometry(50, 50, 667, 424);
    window->setFixedSize(667, 424);

    // The page builders place controls into this tab control, so it has to exist first.
    c.tabs = Place<QTabWidget>(window, "选择夹1", {13, 9, 635, 375});
    BuildUploadPage(AddPage(c.tabs, "上传文件"), c);
    BuildFilesPage(AddPage(c.tabs, "管理文件"), c);
    // The account pages 2 to 7 get their controls from the account panel.
    for (const char* title :
         {"个人信息", "下线推广", "帐号安全", "佣金提现", "网盘设置", "网盘公告"}) {
        AddPage(c.tabs, title);
    }
    BuildHiddenChildren(window, c);
    // The free band between the tab control (ending at 384) and the window's bottom edge.
    c.transferStatus =
        Place<QLabel>(window, "传输状态", {16, 390, 520, 28}, QStringLiteral("传输空闲"));
    c.transferListButton =
        Place<QPushButton>(window, "传输列表按钮", {548, 389, 100, 30}, QStringLiteral("传输列表"));

    // Intervals are in milliseconds. Passing 0 leaves the upload speed timer's interval unset.
    c.pageComboTimer = AddTimer(window, "时钟1", 1000);
    c.idleTimer = AddTimer(window, "时钟2", 1500);
    c.watchdogTimer = AddTimer(window, "时钟3", 30000);
    c.uploadSpeedTimer = AddTimer(window, "上传速度时钟", 0);

    // "上传文件到此处" is wired by the upload panel; ConnectMenus in MainWindow handles the other four
    // items.
    c.folderMenu = AddMenu(
        window, "目录", {"刷新文件夹", "打开文件夹", "删除文件夹", "创建文件夹", "上传文件到此处"});
    c.fileMenu = AddMenu(window, "菜单", {"删除选中文件", "打开选中文件", "下载该文件"});
    c.queueMenu = AddMenu(window, "文件", {"删除"});
    return c;
}

}  // namespace yz
