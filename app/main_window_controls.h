#pragma once
// MainWindow's controls, created at their places under their form names. Controls that serve
// only as stores or belong to later work lie outside the visible area and stay hidden.
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QWebEngineView;
class QWidget;

namespace yz {

struct MainWindowControls {
    QTabWidget* tabs = nullptr;  // 选择夹1

    // Page 0 "上传文件"
    QWebEngineView* uploadBrowser = nullptr;    // 超文本浏览框1
    QLabel* speedLabel = nullptr;               // 速度透明标签
    QPushButton* openCurrentButton = nullptr;   // 按钮2 "打开"
    QPushButton* folderWindowButton = nullptr;  // 按钮1 "设置与创建"
    QLabel* uploadFolderLabel = nullptr;        // 标签8
    QLabel* welcomeLabel = nullptr;             // 标签7
    QListWidget* uploadQueue = nullptr;         // 列表框1
    QPushButton* chooseFilesButton = nullptr;   // 选择文件
    QPushButton* uploadButton = nullptr;        // 上传按钮

    // Page 1 "管理文件"
    QListWidget* folderList = nullptr;          // 列表框2
    QListWidget* fileList = nullptr;            // 列表框3
    QPushButton* firstPageButton = nullptr;     // 按钮3
    QPushButton* previousPageButton = nullptr;  // 按钮4
    QPushButton* nextPageButton = nullptr;      // 按钮5
    QComboBox* pageCombo = nullptr;             // 组合框1
    QPushButton* jumpButton = nullptr;          // 按钮6 (hidden)

    // Pages 2 to 7 get their controls from the account panel.

    // Hidden children of the window
    QPlainTextEdit* log = nullptr;              // 日志编辑框
    QLineEdit* ftpHost = nullptr;               // 服务器ip编辑框
    QLineEdit* ftpUser = nullptr;               // 用户名编辑框
    QLineEdit* ftpPassword = nullptr;           // 密码编辑框
    QLineEdit* uploadPath = nullptr;            // 文件路径编辑框
    QProgressBar* progress = nullptr;           // 进度条
    QPushButton* downloadListButton = nullptr;  // 按钮16 "下载列表"

    // The status strip below the tab control: what the transfers are doing, and the button
    // that opens the transfer list.
    QLabel* transferStatus = nullptr;         // "传输空闲"
    QPushButton* transferListButton = nullptr;  // "传输列表"

    // Timers
    QTimer* pageComboTimer = nullptr;    // 时钟1, 1000 ms
    QTimer* idleTimer = nullptr;         // 时钟2, 1500 ms, no handler
    QTimer* watchdogTimer = nullptr;     // 时钟3, 30000 ms
    QTimer* uploadSpeedTimer = nullptr;  // 上传速度时钟

    // Pop-up menus
    QMenu* folderMenu = nullptr;  // "目录" on 列表框2
    QMenu* fileMenu = nullptr;    // "菜单" on 列表框3
    QMenu* queueMenu = nullptr;   // "文件" on 列表框1
};

// Creates every control as a child of `window` (title and geometry included).
MainWindowControls BuildMainWindowControls(QWidget* window);

}  // namespace yz
