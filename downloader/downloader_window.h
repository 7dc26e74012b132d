#pragma once
// DownloaderWindow "砚舟网盘文件专用下载器V2.0": reads the file's page for the id in the
// program's own name, shows name, size and MD5, downloads the file to the proposed path, shows
// progress and speed every two seconds and recognises the end by the file's MD5.
//
// The completion test hashes the file on a worker, never two passes at once. While the download
// runs, the pass follows the part of the file from byte 0 that the manager reports as written,
// reading each byte once, so the end of the task leaves only the tail to read and starts the
// test at once. A failed task drops that digest; afterwards a pass reads the whole file, and
// only when it can succeed: not while the manager still holds the task with bytes missing, and
// not again for a file unchanged since it failed the test. The MD5 of the page is compared in
// either letter case.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/worker_set.h"
#include "downloader/growing_digest.h"
#include "transfer/download_manager.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace yz {

class DownloaderWindow : public QWidget {
    Q_OBJECT
  public:
    // What the window asks of the desktop; each has a working default.
    struct Seams {
        std::function<bool()> askOpenFile;                  // the closing question: Yes?
        std::function<QString()> chooseFolder;              // the folder dialog; empty: cancel
        std::function<void(const QString& path)> openPath;  // the shell's open / explore
        // Test-only: each step as a line, and something to do once the page is shown.
        std::function<void(const std::string& line)> trace;
        std::function<void()> afterLoad;
    };

    // Shows nothing by itself; starts LoadFileInfo for the id in `programName` ("_123_.exe").
    explicit DownloaderWindow(const std::string& programName, Seams seams = {},
                              QWidget* parent = nullptr);
    // Stops a running download and waits for the workers.
    ~DownloaderWindow() override;

    void StartFileDownload();
    void ChooseSaveFolder();
    void OpenSavedFile();
    void OpenSaveFolder();
    // A tick of 时钟1.
    void RefreshDownloadState();

    bool Loaded() const { return m_loaded; }
    bool Complete() const { return m_complete; }
    int CompletionCount() const { return m_completions; }
    int PassCount() const { return m_passes; }
    // Bytes the pass that followed the download read after the task had ended.
    int64_t TailBytesHashed() const { return m_tailBytes; }
    std::string FileId() const { return m_fileId; }
    std::string DownloadUrl() const { return m_downloadUrl; }
    QTimer* Timer() const { return m_timer; }
    DownloadManager& Manager() { return m_manager; }

  private:
    struct FileStamp {
        int64_t size = -1;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    // The end of the task as the manager's thread tells it, for the pass that follows it.
    struct TaskEnd {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        bool complete = false;
    };
    // What the following pass found: a digest of the whole file, or the task failed.
    struct FollowResult {
        bool taskComplete = false;
        std::string path;
        std::optional<std::string> md5;
        std::optional<FileStamp> stamp;
        int64_t tailBytes = 0;
    };

    static void LoadFileInfo(QPointer<DownloaderWindow> self, std::string fileId);
    void ShowFileInfo(const std::string& page);
    void StartFollowingPass();
    static FollowResult FollowDownload(DownloadManager& manager, TaskEnd& end,
                                       GrowingFileDigest& digest, const std::atomic<bool>& stop);
    void FinishFollowingPass(const FollowResult& result);
    void OnTaskEnded();
    void StartCompletionPass();
    void FinishPass(const std::string& path, const std::optional<std::string>& md5,
                    FileStamp stamp);
    void CompleteDownload(const std::string& path);
    std::string SavePath() const;
    std::string CheckedPath() const;
    static std::optional<FileStamp> StampOf(const std::string& path);
    void Trace(const std::string& line) const;

    // Declared first, so it goes last: a running download stops without further events.
    DownloadManager m_manager;
    Seams m_seams;
    std::string m_programName;
    std::string m_desktop;      // the desktop folder, UTF-8, no trailing slash
    std::string m_fileId;       // FileId
    std::string m_addressText;  // DownloadAddressText, GBK as on the page
    std::string m_defaultName;  // the saved file's proposed name, UTF-8
    std::string m_fileMd5;      // FileMd5
    std::string m_downloadUrl;  // DownloadUrl
    std::string m_saveFolder;   // SaveFolder, empty until the file is opened at the end
    bool m_loaded = false;
    bool m_started = false;
    bool m_complete = false;
    int m_completions = 0;
    int m_passes = 0;
    bool m_passRunning = false;
    bool m_passAgain = false;  // the task ended while a pass ran on older bytes
    std::optional<FileStamp> m_lastMismatch;
    int64_t m_tailBytes = 0;
    // Shared with the following pass: only it touches the digest while it runs.
    std::shared_ptr<TaskEnd> m_taskEnd = std::make_shared<TaskEnd>();
    std::shared_ptr<GrowingFileDigest> m_digest = std::make_shared<GrowingFileDigest>();
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);

    QLabel* m_nameLabel = nullptr;          // 标签1
    QLabel* m_sizeLabel = nullptr;          // 标签2
    QLabel* m_md5Label = nullptr;           // 标签3
    QLabel* m_progressLabel = nullptr;      // 标签4
    QLabel* m_speedLabel = nullptr;         // 标签8
    QProgressBar* m_bar = nullptr;          // 进度条1
    QLineEdit* m_savePath = nullptr;        // 编辑框1
    QPushButton* m_chooseButton = nullptr;  // 按钮2
    QPushButton* m_startButton = nullptr;   // 按钮1
    QPushButton* m_openButton = nullptr;    // 按钮3
    QPushButton* m_folderButton = nullptr;  // 按钮4
    QTimer* m_timer = nullptr;              // 时钟1

    // Last, so it is waited for before anything above goes.
    WorkerSet m_workers;
};

}  // namespace yz
