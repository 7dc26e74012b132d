#include "transfer/uploader.h"

#include "core/config.h"
#include "core/context.h"
#include "core/service_addresses.h"
#include "net/web_request.h"
#include "transfer/ftp_upload_client.h"
#include "transfer/task_param.h"
#include "transfer/upload_check.h"
#include "transfer/upload_rules.h"

namespace yz {
namespace {

constexpr int32_t kUploadTimeoutMs = 5000;
constexpr int32_t kUploadSendBlock = 20480;
constexpr int32_t kBinaryTransfer = 1;

}  // namespace

Uploader::Uploader(Context& context, UploaderView view)
    : m_context(context), m_view(std::move(view)), m_client(std::make_unique<FtpUploadClient>()) {
    // Each upload is checked against the service's MD5 once it is registered.
    m_client->SetHashSentBytes(true);
}

Uploader::~Uploader() {
    m_closing = true;
    m_client.reset();
}

void Uploader::SetFtpSettings(FtpSettings settings) {
    std::lock_guard lock(m_mutex);
    m_settings = std::move(settings);
}

std::string Uploader::LastUploadFolder() const {
    std::lock_guard lock(m_mutex);
    return m_lastUploadFolder;
}

int Uploader::ProgressPercent() const {
    return UploadPercent(m_client ? m_client->BytesSent() : 0, m_uploadFileSize.load());
}

int64_t Uploader::BytesSent() const { return m_client ? m_client->BytesSent() : 0; }

int Uploader::LastTaskRetries() const { return m_client ? m_client->LastTaskRetries() : 0; }

void Uploader::SetRetryDelays(std::vector<std::chrono::milliseconds> delays) {
    m_client->SetRetryDelays(std::move(delays));
}

void Uploader::StartUploads() { StartNextUpload(); }

bool Uploader::StartIfIdle() {
    {
        std::lock_guard lock(m_runMutex);
        if (m_busy || m_queue.Empty()) return false;
        m_busy = true;
    }
    StartNextUpload();
    return true;
}

void Uploader::StartNextUpload() {
    if (m_closing) return;
    std::optional<QueuedFile> file;
    {
        std::lock_guard lock(m_runMutex);
        file = m_queue.Front();
        m_busy = file.has_value();
    }
    if (!file) {
        if (m_view.idle) m_view.idle();
        return;
    }
    m_context.log.Append(std::string(kUploadStartLog) + file->path + "\r\n");

    FtpSettings settings;
    {
        std::lock_guard lock(m_mutex);
        settings = m_settings;
    }
    TaskParam task;
    task.Kind = kTaskKindFtpUpload;
    task.UserName = settings.user;
    task.Password = settings.password;
    // Every file goes as binary: an ASCII transfer rewrites line ends and corrupts any file
    // that is not plain text.
    task.TransferType = kBinaryTransfer;
    task.LocalPath = file->path;
    task.Address = FtpUploadAddress(settings.host, file->path);
    task.ConnectTimeout = task.SendTimeout = task.ReplyTimeout = kUploadTimeoutMs;
    task.SendBlock = kUploadSendBlock;
    task.OnMessage = [](const std::string&) {};
    // The task carries the entry it sends, so the end registers that file, whatever happened
    // to the queue meanwhile.
    task.OnEvent = [this, sent = *file](int32_t code, int32_t, int64_t, int32_t a, int32_t) {
        return OnUploadEvent(sent, code, a);
    };
    m_uploadFileSize = LocalFileSize(file->path);
    SyncHistory();
    m_history.SetState(file->id, UploadState::Sending);
    if (m_view.sending) m_view.sending(file->path);
    m_client->Start(task);
}

int32_t Uploader::OnUploadEvent(const QueuedFile& file, int32_t code, int32_t succeeded) {
    if (code != kEventTaskEnd) return 0;
    RegisterUploadedFile(file, succeeded == 1, m_client->LastTaskMd5());
    return 0;
}

void Uploader::RegisterUploadedFile(const QueuedFile& file, bool transferred,
                                    const std::string& md5) {
    {
        std::lock_guard lock(m_mutex);
        m_lastUploadFolder = FolderOfPath(file.path);
    }
    // A file that did not arrive whole is not registered: the service would list a partial
    // or missing file as the user's.
    bool registered = false;
    if (transferred && !m_closing) {
        m_history.SetState(file.id, UploadState::Registering);
        const SessionState& session = m_context.session;
        const int folder = session.CurrentFolderId();
        const std::string name = RegistrationName(file.path, session.SignInSource());
        const std::string reply =
            WebRequestText(RegistrationAddress(ServiceBase(), name, session.AccountKey(), folder));
        registered = RegistrationSucceeded(reply);
        if (registered) {
            m_context.log.Append(kUploadDoneLog);
            if (m_view.showFolderFirstPage) {
                m_view.showFolderFirstPage(
                    FolderFilesAddress(ServiceBase(), session.UserNo(), folder));
            }
            m_history.SetState(file.id, UploadState::Done);
            // What arrived must be what was read: the service's page of the new file names its
            // MD5. Reading pages only; the service is told nothing.
            if (!m_closing) {
                const bool same = CheckUploadedFile(ServiceBase(), session.UserNo(), folder, name,
                                                    md5) == UploadCheck::Matches;
                m_history.SetState(file.id,
                                   same ? UploadState::Verified : UploadState::VerifyFailed);
            }
        }
    }
    if (!registered) {
        m_context.log.Append(kUploadFailedLog);
        SyncHistory();
        m_history.SetState(file.id, UploadState::Failed);
    }
    m_queue.RemoveId(file.id);
    StartUploads();
}

}  // namespace yz
