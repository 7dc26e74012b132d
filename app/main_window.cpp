#include "app/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>

#include "account/account_panel.h"
#include "app/login_window.h"
#include "app/main_window_controls.h"
#include "app/session_check.h"
#include "browser/file_browser.h"
#include "core/config.h"
#include "core/context.h"
#include "core/program_end.h"
#include "core/text_stores.h"
#include "core/window_thread.h"
#include "core/worker_set.h"
#include "net/encoding.h"
#include "net/web_request.h"
#include "transfer/download_manager.h"
#include "transfer/download_window.h"
#include "transfer/downloader_launch.h"
#include "transfer/transfer_centre.h"
#include "transfer/upload_panel.h"
#include "transfer/uploader.h"
#include "ui/entry_list.h"
#include "ui/qt_gbk.h"

namespace yz {

struct MainWindow::Impl {
    explicit Impl(Context& s) : state(s) {}
    Context& state;
    MainWindowControls controls;
    FileBrowser* browser = nullptr;
    UploadPanel* uploads = nullptr;
    AccountPanel* account = nullptr;
    SessionWatchdog* watchdog = nullptr;
    // The download window's manager; the window (a child) is made on the first "下载列表".
    DownloadManager downloads;
    DownloadWindow* downloadWindow = nullptr;
    TransferCentre* centre = nullptr;
    bool started = false;
    bool closingReadSent = false;
    // The window keeps painting while its end waits for a start-up load that hangs.
    WorkerSet workers{PumpEvents};
};

namespace {

// Log and captions may come from any thread; they are posted to the controls and turn into
// nothing once the controls are gone.
std::function<void(const std::string&)> LogAppender(QPlainTextEdit* box) {
    QPointer<QPlainTextEdit> target(box);
    return [target](const std::string& utf8) {
        Post([target, utf8] {
            if (!target) return;
            target->moveCursor(QTextCursor::End);
            target->insertPlainText(QString::fromStdString(utf8));
        });
    };
}

std::function<void(const std::string&)> CaptionSetter(QLabel* label) {
    QPointer<QLabel> target(label);
    return [target](const std::string& utf8) {
        Post([target, utf8] {
            if (target) target->setText(QString::fromStdString(utf8));
        });
    };
}

void ShowMenuAt(QListWidget* list, QMenu* menu) {
    // The press itself leaves the selection alone (the file browser keeps right presses from
    // selecting); the menu's items act on the entry selected before.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        list, &QWidget::customContextMenuRequested, menu,
        [list, menu](const QPoint& pos) { menu->popup(list->viewport()->mapToGlobal(pos)); });
}

QAction* Item(QMenu* menu, const char* text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == QString::fromUtf8(text)) return action;
    }
    return nullptr;
}

}  // namespace

MainWindow::MainWindow(Context& state, QWidget* parent)
    : QWidget(parent), m_impl(std::make_unique<Impl>(state)) {
    MainWindowControls& c = m_impl->controls;
    c = BuildMainWindowControls(this);

    state.log.SetListener(LogAppender(c.log));
    state.setWelcomeCaption = CaptionSetter(c.welcomeLabel);

    UploadPanelControls uploadControls;
    uploadControls.chooseFilesButton = c.chooseFilesButton;
    uploadControls.uploadButton = c.uploadButton;
    uploadControls.uploadQueue = c.uploadQueue;
    uploadControls.uploadPath = c.uploadPath;
    uploadControls.ftpHost = c.ftpHost;
    uploadControls.ftpUser = c.ftpUser;
    uploadControls.ftpPassword = c.ftpPassword;
    uploadControls.progress = c.progress;
    uploadControls.uploadSpeedTimer = c.uploadSpeedTimer;
    uploadControls.removeQueuedItem = Item(c.queueMenu, "删除");
    uploadControls.uploadHereItem = Item(c.folderMenu, "上传文件到此处");
    uploadControls.tabs = c.tabs;
    uploadControls.folderList = c.folderList;
    uploadControls.uploadBrowser = c.uploadBrowser;
    // The registration reloads the file list from the upload client's thread; the browser's
    // stores and loads may be used from any thread.
    m_impl->uploads = new UploadPanel(
        state, uploadControls,
        [this](const std::string& address) {
            m_impl->browser->SetPageAddress(address);
            m_impl->browser->LoadFilePage();
        },
        this);

    FileBrowserControls browserControls;
    QPointer<UploadPanel> uploads(m_impl->uploads);
    browserControls.emptyUploadQueue = [uploads] {
        if (uploads) uploads->Queue().Queue().Clear();
    };
    browserControls.folderList = c.folderList;
    browserControls.fileList = c.fileList;
    browserControls.pageCombo = c.pageCombo;
    browserControls.firstPageButton = c.firstPageButton;
    browserControls.previousPageButton = c.previousPageButton;
    browserControls.nextPageButton = c.nextPageButton;
    browserControls.jumpButton = c.jumpButton;
    browserControls.openCurrentButton = c.openCurrentButton;
    browserControls.folderWindowButton = c.folderWindowButton;
    browserControls.uploadFolderLabel = c.uploadFolderLabel;
    browserControls.pageComboTimer = c.pageComboTimer;
    browserControls.dialogParent = this;
    QPointer<QWebEngineView> uploadBrowser(c.uploadBrowser);
    browserControls.showUploadPage = [uploadBrowser](const std::string& address) {
        if (uploadBrowser) uploadBrowser->setUrl(QUrl(GbkToQString(address)));
    };
    // The account pages reload the file list from their loads' workers.
    m_impl->account = new AccountPanel(
        state, c.tabs, [this] { m_impl->browser->LoadFilePage(); }, this);
    browserControls.referralText = m_impl->account->Controls().referralText;
    m_impl->browser = new FileBrowser(state, browserControls, this);

    TransferCentreParts centreParts;
    centreParts.uploads = m_impl->uploads;
    centreParts.downloads = &m_impl->downloads;
    centreParts.downloadTotal = [this]() -> int64_t {
        return m_impl->downloadWindow ? m_impl->downloadWindow->TotalSize() : 0;
    };
    centreParts.uploadFolderLabel = c.uploadFolderLabel;
    centreParts.changeUploadFolder = [this] { m_impl->browser->OpenFolderWindow(); };
    centreParts.statusLabel = c.transferStatus;
    centreParts.listButton = c.transferListButton;
    centreParts.owner = this;
    m_impl->centre = new TransferCentre(state, centreParts, this);
    // Files dropped anywhere on the window go up; the web page must not take them itself.
    c.uploadBrowser->setAcceptDrops(false);
    AcceptFileDrops(this, m_impl->centre, [this] { return m_impl->started; });

    ConnectMenus();
    connect(c.downloadListButton, &QPushButton::clicked, this, [this] {
        m_impl->downloadWindow =
            OpenDownloadWindow(m_impl->downloadWindow, m_impl->downloads, this);
    });

    c.idleTimer->start();
    m_impl->watchdog = new SessionWatchdog(
        state, c.watchdogTimer, [this] { CloseAndEndProgram(); }, this);
    if (!c.watchdogTimer->isActive()) c.watchdogTimer->start();
}

MainWindow::~MainWindow() {
    m_impl->watchdog->Disarm();
    // The account pages' loads reach the file browser; they are waited for first.
    delete m_impl->account;
    m_impl->account = nullptr;
    // The centre's timer reads the upload queue: it goes first.
    delete m_impl->centre;
    m_impl->centre = nullptr;
    // The upload client's thread reaches the file browser; it stops before anything goes.
    delete m_impl->uploads;
    m_impl->uploads = nullptr;
    // The log box goes with the window; later lines stay in the sink only.
    m_impl->state.log.SetListener({});
    // The folder load of the start writes into controls that are about to go.
    m_impl->workers.WaitAll();
    SendClosingRead();
}

bool MainWindow::Start() {
    Context& state = m_impl->state;
    state.session.SetCurrentFolderId(0);
    {
        LoginWindow login(state);
        login.exec();
    }
    // A key may come late, after the window was closed; the end asked for then still holds.
    if (state.session.AccountKey().empty() || ProgramEndRequested()) return false;
    m_impl->started = true;

    FileBrowser* browser = m_impl->browser;
    m_impl->workers.Start([browser] { browser->LoadFolderList(); });
    const std::string userNo = state.session.UserNo();
    browser->SetPageAddress(ServiceBase() + "/wdwj.php?pid=" + userNo);
    ReadPage(ServiceBase() + "/wdml.php?pid=" + userNo);
    browser->LoadFilePage();
    m_impl->controls.pageCombo->setCurrentIndex(0);
    return true;
}

FileBrowser& MainWindow::Browser() const { return *m_impl->browser; }
TextStores& MainWindow::Stores() const { return m_impl->state.stores; }

void MainWindow::CloseAndEndProgram() {
    close();
    EndProgram();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The closing read lets events run; a watchdog tick then must not end the program a second
    // time or tell the user about a session that is over anyway.
    m_impl->watchdog->Disarm();
    SendClosingRead();
    event->accept();
}

void MainWindow::SendClosingRead() {
    // Once, and only for a signed-in session: without one the program ends with no request.
    if (!m_impl->started || m_impl->closingReadSent) return;
    m_impl->closingReadSent = true;
    ReadPage(ServiceBase() + "/guanli.php?pid=1");
}

void MainWindow::ConnectMenus() {
    MainWindowControls& c = m_impl->controls;
    FileBrowser* browser = m_impl->browser;
    ShowMenuAt(c.folderList, c.folderMenu);
    ShowMenuAt(c.fileList, c.fileMenu);
    ShowMenuAt(c.uploadQueue, c.queueMenu);

    const struct {
        QMenu* menu;
        const char* item;
        void (FileBrowser::*handler)();
    } items[] = {
        {c.folderMenu, "刷新文件夹", &FileBrowser::LoadFolderList},
        {c.folderMenu, "打开文件夹", &FileBrowser::OpenSelectedFolder},
        {c.folderMenu, "删除文件夹", &FileBrowser::DeleteSelectedFolder},
        {c.folderMenu, "创建文件夹", &FileBrowser::OpenFolderWindow},
        {c.fileMenu, "删除选中文件", &FileBrowser::DeleteSelectedFile},
        {c.fileMenu, "打开选中文件", &FileBrowser::OpenSelectedFile},
    };
    // "上传文件到此处" and the queue's "删除" belong to the upload panel; "下载该文件" to the
    // downloads.
    for (const auto& entry : items) {
        connect(Item(entry.menu, entry.item), &QAction::triggered, browser,
                [browser, handler = entry.handler] { (browser->*handler)(); });
    }
    connect(Item(c.fileMenu, "下载该文件"), &QAction::triggered, this,
            [list = c.fileList] { LaunchFileDownloader(SelectedValue(list)); });
}

}  // namespace yz
