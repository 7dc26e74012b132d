#include "transfer/ftp_upload_client.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>

#include "net/md5.h"
#include "transfer/ftp_address.h"

namespace yz {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void Message(const TaskParam& task, const std::string& text) {
    if (!task.OnMessage) return;
    try {
        task.OnMessage(text);
    } catch (...) {
        // Messages are informative only.
    }
}

}  // namespace

struct FtpUploadClient::Job {
    TaskParam task;
    int32_t number = 0;
    std::string md5;          // of the bytes sent by the try that succeeded
    TransferHandle transfer;  // set once the transfer runs; under the client's mutex
};

FtpUploadClient::FtpUploadClient(TransferEngine& engine)
    : m_engine(engine), m_worker([this] { Work(); }) {}

FtpUploadClient::~FtpUploadClient() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        if (m_current && m_current->transfer) m_current->transfer->Cancel();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

int32_t FtpUploadClient::Start(const TaskParam& task) {
    auto job = std::make_shared<Job>();
    job->task = task;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return 0;
        job->number = ++m_lastTaskNumber;
        m_queue.push_back(job);
        m_current = job;
    }
    m_wake.notify_all();
    return job->number;
}

std::string FtpUploadClient::LastTaskMd5() const {
    std::lock_guard lock(m_mutex);
    return m_lastMd5;
}

void FtpUploadClient::SetRetryDelays(std::vector<std::chrono::milliseconds> delays) {
    std::lock_guard lock(m_mutex);
    m_retryDelays = std::move(delays);
}

bool FtpUploadClient::WaitBeforeRetry(std::chrono::milliseconds delay) {
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, delay, [this] { return m_stopping; });
}

int64_t FtpUploadClient::BytesSent() const {
    std::lock_guard lock(m_mutex);
    if (!m_current || !m_current->transfer) return 0;
    return m_current->transfer->BytesDone();
}

void FtpUploadClient::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = m_queue.front();
            m_queue.pop_front();
        }
        int64_t sent = 0;
        const bool ok = Upload(*job, sent);
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;  // the owner is going: no event into it
        }
        m_lastSucceeded = ok;
        {
            std::lock_guard lock(m_mutex);
            m_lastMd5 = ok ? job->md5 : std::string();
        }
        if (job->task.OnEvent) {
            try {
                job->task.OnEvent(kEventTaskEnd, job->number, sent, ok ? 1 : 0, 0);
            } catch (...) {
                // An event handler's failure must not end the client's thread.
            }
        }
        std::lock_guard lock(m_mutex);
        if (m_current == job) m_current = nullptr;
    }
}

bool FtpUploadClient::Upload(Job& job, int64_t& sent) {
    std::vector<std::chrono::milliseconds> delays;
    {
        std::lock_guard lock(m_mutex);
        delays = m_retryDelays;
    }
    m_lastRetries = 0;
    for (size_t tries = 0;; ++tries) {
        bool retry = false;
        if (Attempt(job, sent, retry)) return true;
        if (!retry || tries >= delays.size()) return false;
        Message(job.task, "transfer broke off; trying again from byte 0");
        if (!WaitBeforeRetry(delays[tries])) return false;
        m_lastRetries = static_cast<int>(tries) + 1;
    }
}

bool FtpUploadClient::Attempt(Job& job, int64_t& sent, bool& retry) {
    const TaskParam& task = job.task;
    const std::optional<FtpTarget> target = ParseFtpAddress(task.Address);
    if (!target) {
        Message(task, "upload address is not usable: " + task.Address);
        return false;
    }
    File file(std::fopen(task.LocalPath.c_str(), "rb"));
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        Message(task, "cannot read " + task.LocalPath);
        return false;
    }
    const int64_t size = status.st_size;

    TransferOptions options;
    options.url = FtpUrl(*target);
    options.upload = true;
    options.uploadSize = size;
    // The MD5 follows the bytes as they are read for sending: one read of the file.
    const Md5Context digest = m_hashSentBytes ? NewMd5Context() : Md5Context();
    std::FILE* const source = file.get();
    EVP_MD_CTX* const md5 = digest.get();
    options.source = [source, md5](char* buffer, size_t bytes) -> size_t {
        const size_t got = std::fread(buffer, 1, bytes, source);
        if (got == 0 && std::ferror(source)) return CURL_READFUNC_ABORT;
        if (md5 && got > 0) EVP_DigestUpdate(md5, buffer, got);
        return got;
    };
    options.userName = task.UserName;
    options.password = task.Password;
    const bool binary = SendsAsBinary(task.TransferType, target->name, task.BinaryTypes);
    // In ASCII mode curl sends each line end as CR LF, which a server on a system of plain LF
    // line ends turns back: the file arrives unchanged, but more bytes go over the wire.
    options.asciiText = !binary;
    options.connectTimeoutMs = task.ConnectTimeout;
    options.stallTimeoutMs = task.SendTimeout;
    options.responseTimeoutMs = task.ReplyTimeout;
    options.speedLimit = task.SpeedLimit;
    options.uploadBufferSize = task.SendBlock;
    options.configure = [](CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        // Loopback and the service's host are reached directly, whatever the environment says.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        // Each upload logs in on a connection of its own and closes it, as every request of the
        // client does: nothing of an earlier task's session carries over.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    };

    TransferHandle transfer = m_engine.Start(std::move(options));
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) transfer->Cancel();
        job.transfer = transfer;
    }
    const TransferResult& result = transfer->Wait();
    sent = result.bytesUploaded;
    const bool ok =
        result.code == CURLE_OK && !result.cancelled && (binary ? sent == size : sent >= size);
    if (!ok) {
        Message(task, result.error);
        retry = !result.cancelled && (ConnectionBrokeOff(result.code) || result.code == CURLE_OK);
        return false;
    }
    job.md5.clear();
    if (md5) job.md5 = FinalMd5Hex(md5).value_or(std::string());
    return true;
}

}  // namespace yz
