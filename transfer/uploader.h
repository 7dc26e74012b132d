#pragma once
// The FTP upload queue at work: sends the queue's files one after the other with the FTP
// upload client, registers each one with the service when its transfer has ended, and moves
// on. Qt-free: the window learns of its state through the view's calls, which come from the
// window thread or the client's thread and must not wait (post them).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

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
    void SetFtpSettings(FtpSettings settings);

    // The button: sends the first entry, or reports idle with an empty queue.
    void StartUploads();
    // The bar's timer: per cent of the current file sent.
    int ProgressPercent() const;
    // Where the file dialog starts: the folder of the last registered upload ("" at first).
    std::string LastUploadFolder() const;
    // Size in bytes of the file being sent (-1 when it could not be found).
    int64_t UploadFileSize() const { return m_uploadFileSize.load(); }

  private:
    void StartNextUpload();
    int32_t OnUploadEvent(const QueuedFile& file, int32_t code, int32_t succeeded);
    void RegisterUploadedFile(const QueuedFile& file, bool transferred);

    Context& m_context;
    UploaderView m_view;
    UploadQueue m_queue;
    mutable std::mutex m_mutex;
    FtpSettings m_settings;
    std::string m_lastUploadFolder;
    std::atomic<int64_t> m_uploadFileSize{0};
    std::atomic<bool> m_closing{false};
    // Declared last: destroyed first, so that its thread never sees the rest gone.
    std::unique_ptr<FtpUploadClient> m_client;
};

}  // namespace yz
