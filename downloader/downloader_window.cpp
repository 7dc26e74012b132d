#include "downloader/downloader_window.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>

#include "core/config.h"
#include "core/service_addresses.h"
#include "core/window_thread.h"
#include "downloader/download_figures.h"
#include "downloader/file_digest.h"
#include "downloader/file_page.h"
#include "net/encoding.h"
#include "net/md5.h"
#include "net/text.h"
#include "net/web_request.h"
#include "transfer/http_fields.h"
#include "transfer/task_param.h"
#include "transfer/upload_rules.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {
namespace {

constexpr int kRefreshMs = 2000;
// How long the following pass waits for more written bytes before it asks again.
constexpr auto kFollowWait = std::chrono::milliseconds(10);
constexpr int64_t kFollowStep = int64_t{16} << 20;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

bool AskOpenFile() {
    QMessageBox box(QMessageBox::Question, Text("询问"), Text("下载完毕！是否打开文件？"),
                    QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

DownloaderWindow::DownloaderWindow(const std::string& programName, Seams seams, QWidget* parent)
    : QWidget(parent), m_seams(std::move(seams)), m_programName(programName) {
    if (!m_seams.askOpenFile) m_seams.askOpenFile = AskOpenFile;
    if (!m_seams.chooseFolder) {
        m_seams.chooseFolder = [this] {
            return QFileDialog::getExistingDirectory(this, Text("请选择一个文件夹"));
        };
    }
    if (!m_seams.openPath) {
        m_seams.openPath = [](const QString& path) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        };
    }
    m_desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    while (m_desktop.size() > 1 && m_desktop.back() == '/') m_desktop.pop_back();

    setObjectName(QStringLiteral("DownloaderWindow"));
    setWindowTitle(Text("砚舟网盘文件专用下载器V2.0"));
    setGeometry(50, 50, 416, 309);
    m_nameLabel = PlaceLabel(this, "标签1", {18, 9, 398, 24}, "文件名：加载中……");
    m_sizeLabel = PlaceLabel(this, "标签2", {18, 31, 392, 24}, "文件大小：加载中……");
    m_md5Label = PlaceLabel(this, "标签3", {18, 54, 399, 24}, "文件MD5：加载中……");
    m_progressLabel = PlaceLabel(this, "标签4", {17, 77, 103, 24}, "下载进度(1%)");
    m_speedLabel = PlaceLabel(this, "标签8", {125, 76, 376, 24}, "下载速度(KB/s)");
    m_bar = Place<QProgressBar>(this, "进度条1", {18, 104, 382, 24});
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    PlaceLabel(this, "标签5", {17, 131, 103, 24}, "文件保存位置：");
    m_savePath = Place<QLineEdit>(this, "编辑框1", {16, 156, 330, 26});
    m_chooseButton = PlaceButton(this, "按钮2", {352, 156, 47, 26}, "...");
    m_startButton = PlaceButton(this, "按钮1", {16, 192, 88, 32}, "开始下载");
    m_startButton->setEnabled(false);
    m_openButton = PlaceButton(this, "按钮3", {112, 192, 88, 32}, "打开文件");
    m_openButton->setEnabled(false);
    m_folderButton = PlaceButton(this, "按钮4", {208, 192, 120, 32}, "打开文件目录");
    m_folderButton->setEnabled(false);
    PlaceLabel(this, "标签6", {16, 240, 344, 24},
               "外链文件，手机上传的文件无法通过此处下载，谢谢！");
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("时钟1"));

    connect(m_startButton, &QPushButton::clicked, this, &DownloaderWindow::StartFileDownload);
    connect(m_chooseButton, &QPushButton::clicked, this, &DownloaderWindow::ChooseSaveFolder);
    connect(m_openButton, &QPushButton::clicked, this, &DownloaderWindow::OpenSavedFile);
    connect(m_folderButton, &QPushButton::clicked, this, &DownloaderWindow::OpenSaveFolder);
    connect(m_timer, &QTimer::timeout, this, &DownloaderWindow::RefreshDownloadState);

    m_fileId = FileIdFromProgramName(m_programName);
    QPointer<DownloaderWindow> self(this);
    m_workers.Start([self, fileId = m_fileId] { LoadFileInfo(self, fileId); });
}

DownloaderWindow::~DownloaderWindow() {
    m_stop->store(true);
    {
        std::lock_guard lock(m_taskEnd->mutex);  // wakes a following pass at once
    }
    m_taskEnd->changed.notify_all();
    m_timer->stop();
    m_workers.WaitAll();
}

void DownloaderWindow::Trace(const std::string& line) const {
    if (m_seams.trace) m_seams.trace(line);
}

void DownloaderWindow::LoadFileInfo(QPointer<DownloaderWindow> self, std::string fileId) {
    // Worker thread: only the page read happens here; the controls are written on the window
    // thread, and not at all once the window is gone.
    const std::string page = BytesToText(ReadPage(FileViewAddress(ServiceBase(), fileId)));
    Post([self, page] {
        if (self) self->ShowFileInfo(page);
    });
}

void DownloaderWindow::ShowFileInfo(const std::string& page) {
    const FilePageFields fields = ReadFilePageFields(page);
    m_nameLabel->setText(Text("文件名：") + GbkToQString(fields.name));
    m_addressText = fields.addressText;
    m_sizeLabel->setText(Text("文件大小") + GbkToQString(fields.sizeText));
    m_md5Label->setText(Text("文件MD5：") + GbkToQString(fields.md5));
    m_fileMd5 = fields.md5;
    m_downloadUrl = ServiceBase() + "/up/" + fields.addressText;
    // The page's text becomes a file name on the desktop: one plain name, never a way out of
    // the folder. Without one the path is the bare folder and the manager picks the name.
    m_defaultName =
        fields.addressText.empty() ? std::string() : SafeFileName(GbkToUtf8(fields.addressText));
    m_savePath->setText(Text(m_desktop + "/" + m_defaultName));
    m_startButton->setEnabled(true);
    m_loaded = true;
    Trace("loaded\t" + m_nameLabel->text().toStdString() + "\t" +
          m_sizeLabel->text().toStdString() + "\t" + m_md5Label->text().toStdString() + "\t" +
          m_savePath->text().toStdString());
    if (m_seams.afterLoad) m_seams.afterLoad();
}

void DownloaderWindow::StartFileDownload() {
    if (m_started) return;  // a download is never restarted
    m_started = true;
    TaskParam task;
    task.Kind = kTaskKindHttpDownload;
    task.Address = m_downloadUrl;
    task.LocalPath = SavePath();
    // The end of the task (a = 1: the whole file is on disk) is the moment the file can be
    // complete: the following pass reads the tail then, not at the next tick. A taken name is
    // left alone; the manager writes under a new one.
    QPointer<DownloaderWindow> self(this);
    task.OnEvent = [self, end = m_taskEnd](int32_t code, int32_t, int64_t, int32_t a,
                                           int32_t) -> int32_t {
        if (code == kEventTaskEnd) {
            {
                std::lock_guard lock(end->mutex);
                end->ended = true;
                end->complete = a == 1;
            }
            end->changed.notify_all();
            Post([self] {
                if (self) self->OnTaskEnded();
            });
        }
        return 0;
    };
    Trace("start");
    m_timer->start(kRefreshMs);
    m_manager.AddTask(task);
    m_startButton->setEnabled(false);
    StartFollowingPass();
}

void DownloaderWindow::StartFollowingPass() {
    m_passRunning = true;
    ++m_passes;
    QPointer<DownloaderWindow> self(this);
    // The manager outlives every worker: the destructor waits for them first.
    m_workers.Start(
        [self, manager = &m_manager, end = m_taskEnd, digest = m_digest, stop = m_stop] {
            const FollowResult result = FollowDownload(*manager, *end, *digest, *stop);
            if (stop->load()) return;
            Post([self, result] {
                if (self) self->FinishFollowingPass(result);
            });
        });
}

DownloaderWindow::FollowResult DownloaderWindow::FollowDownload(DownloadManager& manager,
                                                                TaskEnd& end,
                                                                GrowingFileDigest& digest,
                                                                const std::atomic<bool>& stop) {
    FollowResult result;
    for (;;) {
        if (stop.load()) return result;
        {
            std::lock_guard lock(end.mutex);
            if (end.ended) {
                result.taskComplete = end.complete;
                break;
            }
        }
        // The prefix first, then the path: the file is named before its first byte is written.
        const int64_t written = manager.ContiguousBytesWritten();
        const int64_t before = digest.Hashed();
        if (written > before) {
            // In steps, so that the end of the task is seen soon even while far behind.
            digest.Advance(manager.LastFilePath(), std::min(written, before + kFollowStep), &stop);
        }
        if (digest.Hashed() > before) continue;
        std::unique_lock lock(end.mutex);
        end.changed.wait_for(lock, kFollowWait, [&] { return end.ended || stop.load(); });
    }
    if (!result.taskComplete) {
        digest.Reset();  // a failed task's bytes tell nothing about the file that will be there
        return result;
    }
    // The task is over: nothing writes to the file any more; the rest is its tail.
    result.path = manager.LastFilePath();
    result.stamp = StampOf(result.path);
    const int64_t before = digest.Hashed();
    result.md5 = digest.Finish(result.path, &stop);
    result.tailBytes = digest.Hashed() - before;
    if (!result.md5) digest.Reset();
    return result;
}

void DownloaderWindow::FinishFollowingPass(const FollowResult& result) {
    m_passRunning = false;
    m_passAgain = false;  // this pass saw the end itself
    if (!result.taskComplete || !result.stamp) {
        // Nothing to go by: the next pass reads the file as it is, once it can succeed.
        StartCompletionPass();
        return;
    }
    m_tailBytes = result.tailBytes;
    Trace("followed\t" + std::to_string(result.tailBytes));
    FinishPass(result.path, result.md5, *result.stamp);
}

void DownloaderWindow::ChooseSaveFolder() {
    const QString folder = m_seams.chooseFolder();
    if (folder.isEmpty()) return;
    std::string path = folder.toStdString() + "/" + m_defaultName;
    // A root folder already ends in its separator.
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    m_savePath->setText(Text(path));
}

void DownloaderWindow::OpenSavedFile() { m_seams.openPath(m_savePath->text()); }

void DownloaderWindow::OpenSaveFolder() {
    // Before the user said Yes at the end there is no SaveFolder yet: the path's folder then.
    const std::string folder = m_saveFolder.empty() ? FolderOfPath(SavePath()) : m_saveFolder;
    m_seams.openPath(Text(folder));
}

void DownloaderWindow::RefreshDownloadState() {
    if (!m_timer->isActive()) return;
    m_speedLabel->setText(Text(SpeedLabel(m_manager.BytesReceivedSincePreviousQuery())));
    if (m_complete) return;
    const std::optional<FileStamp> stamp = StampOf(CheckedPath());
    const int percent = ProgressPercent(m_manager.BytesReceived(), stamp ? stamp->size : -1);
    m_progressLabel->setText(Text(ProgressLabel(percent)));
    m_bar->setValue(percent);
    StartCompletionPass();
}

void DownloaderWindow::OnTaskEnded() {
    Trace("ended");
    if (m_complete) return;
    if (m_passRunning) {
        m_passAgain = true;  // the running pass may have read the file before its last bytes
        return;
    }
    StartCompletionPass();
}

void DownloaderWindow::StartCompletionPass() {
    if (m_complete || m_passRunning) return;
    const std::string path = CheckedPath();
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) return;
    // The file has its full length from the start: while bytes are still coming a pass can
    // only fail, and a file that failed and has not changed since fails again.
    if (m_manager.HasTask() && m_manager.BytesReceived() < stamp->size) return;
    if (m_lastMismatch && *m_lastMismatch == *stamp) return;
    m_passRunning = true;
    ++m_passes;
    QPointer<DownloaderWindow> self(this);
    m_workers.Start([self, path, stamp = *stamp, stop = m_stop] {
        const std::optional<std::string> md5 = FileMd5(path, stop.get());
        Post([self, path, md5, stamp] {
            if (self) self->FinishPass(path, md5, stamp);
        });
    });
}

void DownloaderWindow::FinishPass(const std::string& path, const std::optional<std::string>& md5,
                                  FileStamp stamp) {
    m_passRunning = false;
    if (md5 && SameMd5(*md5, m_fileMd5)) {
        CompleteDownload(path);
        return;
    }
    m_lastMismatch = stamp;
    Trace("mismatch");
    if (m_passAgain) {
        m_passAgain = false;
        StartCompletionPass();
    }
}

void DownloaderWindow::CompleteDownload(const std::string& path) {
    if (m_complete) return;
    m_complete = true;
    ++m_completions;
    m_progressLabel->setText(Text(ProgressLabel(100)));
    m_timer->stop();
    // The manager may have written under another name than the one proposed: the buttons
    // open what was written.
    if (path != SavePath()) m_savePath->setText(Text(path));
    Trace("question");
    if (m_seams.askOpenFile()) {
        m_saveFolder = FolderOfPath(path);
        OpenSavedFile();
    }
    m_openButton->setEnabled(true);
    m_folderButton->setEnabled(true);
    m_bar->setValue(100);
    m_speedLabel->setText(Text(SpeedLabel(m_manager.BytesReceivedSincePreviousQuery())));
    Trace("complete\t" + m_progressLabel->text().toStdString() + "\t" +
          std::to_string(m_bar->value()) + "\t" + (m_openButton->isEnabled() ? "1" : "0") +
          (m_folderButton->isEnabled() ? "1" : "0"));
}

std::string DownloaderWindow::SavePath() const { return m_savePath->text().toStdString(); }

std::string DownloaderWindow::CheckedPath() const {
    // Once the download has opened its file, that file; before, the path the user sees.
    const std::string written = m_started ? m_manager.LastFilePath() : std::string();
    return written.empty() ? SavePath() : written;
}

std::optional<DownloaderWindow::FileStamp> DownloaderWindow::StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{static_cast<int64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace yz
