#pragma once
// The FTP upload queue at work: sends the queue's files one after the other with the FTP
// upload client, registers each one with the service when its transfer has ended, and moves
// on. Qt-free: the window learns of its state through the view's calls, which come from the
// window thread or the client's thread and must not wait (post them).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "transfer/transfer_history.h"
#include "transfer/upload_queue.h"

namespace yz {

struct Context;
class FtpUploadClient;

struct UploaderView {
    // A file starts: the bar at 0, its timer running, the upload button disabled, the path
    // (UTF-8) in 文件路径编辑框.
    std::function<void(const std::string& path)> sending;
    // The queue has run empty: the bar at 0, its timer stopped, the upload button enabled.
    std::function<void()> idle;
    // A registered file: show the first page of its folder (this address) in the file list.
    std::function<void(const std::string& address)> showFolderFirstPage;
};

struct FtpSettings {
    std::string host;      // 服务器ip编辑框
    std::string user;      // 用户名编辑框
    std::string password;  // 密码编辑框
};

class Uploader {
  public:
    Uploader(Context& context, UploaderView view);
    // Stops a running upload; a registration under way is finished first, but nothing more
    // starts.
    ~Uploader();
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    UploadQueue& Queue() { return m_queue; }
    // The rows of the transfer list: each file's state as the queue works through it.
    TransferHistory& History() { return m_history; }
    // Brings the list's rows up to the queue (new entries, entries removed while waiting).
    void SyncHistory() { m_history.SyncQueue(m_queue.Entries()); }
    // Bytes of the file being sent so far (0 while none is).
    int64_t BytesSent() const;
    // How many times the last file's transfer was tried again.
    int LastTaskRetries() const;
    // The waits before each new try of a transfer that broke off.
    void SetRetryDelays(std::vector<std::chrono::milliseconds> delays);
    void SetFtpSettings(FtpSettings settings);

    // The button: sends the first entry, or reports idle with an empty queue.
    void StartUploads();
    // Starts the queue unless a file is on its way already (dropped files, the transfer
    // list's button): the entry being sent is never sent twice. True when it started.
    bool StartIfIdle();
    // Whether a file is being sent or registered.
    bool Busy() const { return m_busy.load(); }
    // The bar's timer: per cent of the current file sent.
    int ProgressPercent() const;
    // Where the file dialog starts: the folder of the last registered upload ("" at first).
    std::string LastUploadFolder() const;
    // Size in bytes of the file being sent (-1 when it could not be found).
    int64_t UploadFileSize() const { return m_uploadFileSize.load(); }

  private:
    void StartNextUpload();
    int32_t OnUploadEvent(const QueuedFile& file, int32_t code, int32_t succeeded);
    void RegisterUploadedFile(const QueuedFile& file, bool transferred, const std::string& md5);

    Context& m_context;
    UploaderView m_view;
    UploadQueue m_queue;
    TransferHistory m_history;
    mutable std::mutex m_mutex;
    FtpSettings m_settings;
    std::string m_lastUploadFolder;
    std::atomic<int64_t> m_uploadFileSize{0};
    std::atomic<bool> m_closing{false};
    // Whether the queue runs; set and cleared with the look at the queue's front, under
    // m_runMutex, so that a start from the window and the end of the last file never cross.
    std::mutex m_runMutex;
    std::atomic<bool> m_busy{false};
    // Declared last: destroyed first, so that its thread never sees the rest gone.
    std::unique_ptr<FtpUploadClient> m_client;
};

}  // namespace yz
