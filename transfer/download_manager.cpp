#include "transfer/download_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <list>
#include <optional>
#include <vector>

#include "core/file_descriptor.h"
#include "net/request_headers.h"
#include "transfer/http_fields.h"
#include "transfer/upload_rules.h"

namespace yz {
namespace {

// Received bytes are gathered per connection and written in blocks of this size.
constexpr size_t kWriteBlock = size_t{256} << 10;
// A range is split for an idle connection only when each half is worth a request.
constexpr int64_t kMinTakeoverBytes = int64_t{64} << 10;
constexpr int kMaxConnections = 16;
constexpr int kMaxNumberedNames = 9999;
constexpr int64_t kUnknownEnd = std::numeric_limits<int64_t>::max();
// A connection that breaks off asks again for the rest of its range, this many times.
constexpr int kMaxResumes = 3;

bool WriteAt(int fd, const char* data, size_t size, int64_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

int32_t Notify(const TaskParam& task, int32_t code, int32_t number, int64_t value, int32_t a) {
    if (!task.OnEvent) return 0;
    try {
        return task.OnEvent(code, number, value, a, 0);
    } catch (...) {
        return 0;  // a failing handler answers like no handler
    }
}

int StatusOf(std::string_view line) {
    // "HTTP/1.1 206 Partial Content"
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || line.size() < blank + 4) return 0;
    int status = 0;
    for (size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

bool IsBlankLine(std::string_view line) { return line == "\r\n" || line == "\n"; }

// Options every request of a download shares.
void SetDownloadOptions(TransferOptions& options, const TaskParam& task) {
    options.connectTimeoutMs = std::max(task.ConnectTimeout, 0);
    // A connection that receives nothing for the reply time is given up.
    options.stallTimeoutMs = std::max(task.ReplyTimeout, 0);
    options.bufferSize = std::max(task.ReceiveBlock, 0);
    options.configure = [](CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    };
}

// What the first answer says about the file.
struct Probe {
    int status = 0;
    std::optional<ContentRange> contentRange;
    std::optional<int64_t> contentLength;
    std::optional<std::string> fileName;  // from Content-Disposition
    bool headersEnded = false;

    void Reset() { *this = Probe(); }
};

struct Segment {
    int64_t start = 0;         // the first byte asked for
    int64_t pos = 0;           // the next byte to receive
    int64_t end = 0;           // one past the last byte to write; a takeover moves it forward
    std::vector<char> buffer;  // bytes [pos - buffer.size(), pos) not yet written
    // Bytes [start, written) are on disk. Stored with release after the write returned, so a
    // reader that loads it with acquire finds those bytes in the file.
    std::atomic<int64_t> written{0};
    int status = 0;
    std::optional<ContentRange> contentRange;
    bool accepted = false;  // the answer is the range asked for
    bool reachedEnd = false;
    bool writeFailed = false;
    bool done = false;
    int resumes = 0;
};

}  // namespace

struct DownloadManager::Job {
    TaskParam task;
    int32_t number = 0;
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> sinceQuery{0};
    // Under the manager's mutex, for a stop from another thread.
    TransferHandle probe;
    std::shared_ptr<Fetch> fetch;
};

// The connections of one download and the file they write. The segments, the transfer list
// and the counts are guarded by `mutex`; the sinks touch only their own segment's bytes and
// run, like every end of a connection, on the engine thread.
struct DownloadManager::Fetch {
    Fetch(TransferEngine& engine, Job& job, std::string url, bool ranges, int64_t total, int fd)
        : engine(engine), job(job), url(std::move(url)), ranges(ranges), total(total), fd(fd) {}

    TransferEngine& engine;
    Job& job;
    const std::string url;
    const bool ranges;
    const int64_t total;  // -1 while unknown (one connection without ranges)
    const int fd;
    curl_off_t speedLimit = 0;

    std::mutex mutex;
    std::condition_variable ended;
    std::list<Segment> segments;  // stable addresses for the callbacks
    std::vector<TransferHandle> transfers;
    int active = 0;
    bool failed = false;
    bool cancelled = false;
    int64_t size = -1;  // known once a download without a total has ended well

    void Cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        for (const TransferHandle& transfer : transfers) transfer->Cancel();
    }

    // The request of a segment, counted as active; nothing once the download has ended.
    // With `mutex` held.
    std::optional<TransferOptions> PrepareSegment(Segment& segment) {
        if (cancelled || failed) {
            segment.done = true;
            return std::nullopt;
        }
        TransferOptions options;
        options.url = url;
        SetDownloadOptions(options, job.task);
        options.speedLimit = speedLimit;
        if (ranges) {
            options.range = std::to_string(segment.start) + "-" + std::to_string(segment.end - 1);
        }
        Segment* const target = &segment;
        options.headerSink = [this, target](std::string_view line) {
            return OnHeader(*target, line);
        };
        options.sink = [this, target](const char* data, size_t size) {
            return OnBody(*target, data, size);
        };
        options.onDone = [this, target](const TransferResult& result) { OnDone(*target, result); };
        ++active;
        return options;
    }

    // Hands a prepared request to the engine, without `mutex` held: a transfer that cannot
    // start ends at once, and its end takes the mutex. The extra count keeps the download (and
    // this object) from ending before the handle is kept.
    void Launch(TransferOptions options) {
        {
            std::lock_guard lock(mutex);
            ++active;
        }
        TransferHandle transfer = engine.Start(std::move(options));
        std::lock_guard lock(mutex);
        if (cancelled || failed) transfer->Cancel();
        transfers.push_back(std::move(transfer));
        if (--active == 0) ended.notify_all();
    }

    bool OnHeader(Segment& segment, std::string_view line) {
        if (line.starts_with("HTTP/")) {
            segment.status = StatusOf(line);
            segment.contentRange.reset();
        } else if (const auto value = HeaderValue(line, "Content-Range")) {
            segment.contentRange = ParseContentRange(*value);
        } else if (IsBlankLine(line) && segment.status >= 200) {
            if (ranges) {
                segment.accepted = segment.status == 206 && segment.contentRange &&
                                   segment.contentRange->first == segment.start;
            } else {
                segment.accepted = segment.status >= 200 && segment.status < 300;
            }
            return segment.accepted;
        }
        return true;
    }

    size_t OnBody(Segment& segment, const char* data, size_t size) {
        if (!segment.accepted) return 0;
        const int64_t room = segment.end - segment.pos;
        const size_t take =
            static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(size)));
        if (take > 0) {
            try {
                segment.buffer.insert(segment.buffer.end(), data, data + take);
            } catch (...) {
                segment.writeFailed = true;
                return 0;
            }
            segment.pos += static_cast<int64_t>(take);
            job.received.fetch_add(static_cast<int64_t>(take));
            job.sinceQuery.fetch_add(static_cast<int64_t>(take));
            if (segment.buffer.size() >= kWriteBlock && !Flush(segment)) return 0;
        }
        if (take < size) {
            // Past the end of this connection's share (another one has taken the rest over).
            segment.reachedEnd = true;
            return 0;
        }
        return size;
    }

    bool Flush(Segment& segment) {
        if (segment.buffer.empty()) return !segment.writeFailed;
        const int64_t at = segment.pos - static_cast<int64_t>(segment.buffer.size());
        if (!WriteAt(fd, segment.buffer.data(), segment.buffer.size(), at)) {
            segment.writeFailed = true;
        } else {
            segment.written.store(segment.pos, std::memory_order_release);
        }
        segment.buffer.clear();
        return !segment.writeFailed;
    }

    void OnDone(Segment& segment, const TransferResult& result) {
        std::optional<TransferOptions> next;
        std::unique_lock lock(mutex);
        segment.done = true;
        bool ok = Flush(segment) && !result.cancelled && segment.accepted &&
                  (result.code == CURLE_OK || segment.reachedEnd);
        std::vector<char>().swap(segment.buffer);
        if (ok && total >= 0 && segment.pos < segment.end) ok = false;  // cut short
        if (ok && total < 0) size = segment.pos;
        if (!ok && Resumable(segment, result)) {
            // The rest of this connection's range, from the first byte not yet received.
            ++segment.resumes;
            segment.start = segment.pos;
            segment.status = 0;
            segment.contentRange.reset();
            segment.accepted = segment.reachedEnd = segment.done = false;
            next = PrepareSegment(segment);
            if (--active == 0) ended.notify_all();
            lock.unlock();
            if (next) Launch(std::move(*next));
            return;
        }
        if (!ok) {
            if (!failed) {
                failed = true;
                for (const TransferHandle& transfer : transfers) transfer->Cancel();
            }
        } else if (ranges) {
            next = TakeOver();
        }
        if (--active == 0) ended.notify_all();
        lock.unlock();
        if (next) Launch(std::move(*next));
    }

    // A broken connection of a ranged download, with bytes still to fetch and tries left.
    bool Resumable(const Segment& segment, const TransferResult& result) const {
        return ranges && total >= 0 && !failed && !cancelled && !result.cancelled &&
               !segment.writeFailed && segment.pos < segment.end && segment.resumes < kMaxResumes &&
               ConnectionBrokeOff(result.code) && (segment.accepted || segment.status == 0);
    }

    // An idle connection takes over the back half of the largest range still being fetched.
    // With `mutex` held; the request to launch, if any.
    std::optional<TransferOptions> TakeOver() {
        if (failed || cancelled) return std::nullopt;
        Segment* largest = nullptr;
        for (Segment& segment : segments) {
            if (segment.done) continue;
            if (!largest || segment.end - segment.pos > largest->end - largest->pos) {
                largest = &segment;
            }
        }
        if (!largest) return std::nullopt;
        const int64_t remaining = largest->end - largest->pos;
        if (remaining < 2 * kMinTakeoverBytes) return std::nullopt;
        Segment& back = segments.emplace_back();
        back.start = back.pos = largest->pos + remaining / 2;
        back.written.store(back.start, std::memory_order_relaxed);
        back.end = largest->end;
        largest->end = back.start;
        return PrepareSegment(back);
    }

    // The length of the part of the file from byte 0 that is on disk. The segments tile the
    // file (a takeover splits one in two), so the walk goes from each segment's end to the one
    // that starts there, and stops at the first one not written to its end.
    int64_t ContiguousBytesWritten() {
        std::lock_guard lock(mutex);
        int64_t prefix = 0;
        for (;;) {
            const auto next =
                std::find_if(segments.begin(), segments.end(),
                             [prefix](const Segment& s) { return s.start == prefix; });
            if (next == segments.end()) return prefix;
            const int64_t written = next->written.load(std::memory_order_acquire);
            if (written < next->end || next->end == kUnknownEnd) return std::max(prefix, written);
            prefix = next->end;
        }
    }

    // Waits for every connection to end; whether the file is complete.
    bool Wait() {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return active == 0; });
        return !failed && !cancelled;
    }
};

DownloadManager::DownloadManager(TransferEngine& engine)
    : m_engine(engine), m_worker([this] { Work(); }) {}

DownloadManager::~DownloadManager() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (m_held) {
            if (m_held->probe) m_held->probe->Cancel();
            if (m_held->fetch) m_held->fetch->Cancel();
        }
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

bool DownloadManager::AddTask(const TaskParam& task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_held) return false;
        m_held = std::make_shared<Job>();
        m_held->task = task;
        m_held->number = ++m_lastTaskNumber;
        m_pending = true;
    }
    m_wake.notify_all();
    return true;
}

bool DownloadManager::HasTask() const {
    std::lock_guard lock(m_mutex);
    return m_held != nullptr;
}

int64_t DownloadManager::BytesReceived() const {
    std::lock_guard lock(m_mutex);
    return m_held ? m_held->received.load() : 0;
}

int64_t DownloadManager::BytesReceivedSincePreviousQuery() {
    std::lock_guard lock(m_mutex);
    return m_held ? m_held->sinceQuery.exchange(0) : 0;
}

int64_t DownloadManager::ContiguousBytesWritten() const {
    std::shared_ptr<Fetch> fetch;
    {
        std::lock_guard lock(m_mutex);
        if (!m_held) return 0;
        fetch = m_held->fetch;
    }
    return fetch ? fetch->ContiguousBytesWritten() : 0;
}

std::string DownloadManager::LastFilePath() const {
    std::lock_guard lock(m_mutex);
    return m_lastFilePath;
}

bool DownloadManager::Stopping() const {
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

void DownloadManager::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending; });
            if (m_stopping) return;
            m_pending = false;
            job = m_held;
        }
        const bool ok = Download(*job);
        if (Stopping()) return;  // the owner is going: no event into it
        m_lastSucceeded = ok;
        Notify(job->task, kEventTaskEnd, job->number, job->received.load(), ok ? 1 : 0);
        std::lock_guard lock(m_mutex);
        m_held.reset();
    }
}

bool DownloadManager::Download(Job& job) {
    const TaskParam& task = job.task;

    // 1. Ask for everything from byte 0 and stop once the headers are in: they tell the size,
    //    whether ranges are served and the file's name.
    Probe probe;
    TransferOptions options;
    // An address as a file page shows it may hold blanks, which curl refuses in a URL.
    const std::string address = EscapeForWire(task.Address);
    options.url = address;
    options.range = "0-";
    options.followRedirects = true;
    SetDownloadOptions(options, task);
    options.headerSink = [&probe](std::string_view line) {
        if (line.starts_with("HTTP/")) {
            probe.Reset();
            probe.status = StatusOf(line);
        } else if (const auto range = HeaderValue(line, "Content-Range")) {
            probe.contentRange = ParseContentRange(*range);
        } else if (const auto length = HeaderValue(line, "Content-Length")) {
            int64_t value = 0;
            const auto [end, error] =
                std::from_chars(length->data(), length->data() + length->size(), value);
            if (error == std::errc() && end == length->data() + length->size() && value >= 0) {
                probe.contentLength = value;
            }
        } else if (const auto disposition = HeaderValue(line, "Content-Disposition")) {
            probe.fileName = FileNameFromContentDisposition(*disposition);
        } else if (IsBlankLine(line) && probe.status >= 200 &&
                   !(probe.status >= 300 && probe.status < 400)) {
            probe.headersEnded = true;
            return false;  // that is all this request is for
        }
        return true;
    };
    options.sink = [](const char*, size_t) -> size_t { return 0; };
    const TransferHandle probeTransfer = m_engine.Start(std::move(options));
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) probeTransfer->Cancel();
        job.probe = probeTransfer;
    }
    const TransferResult& probeResult = probeTransfer->Wait();
    if (probeResult.cancelled || !probe.headersEnded) return false;
    const std::string url = probeResult.effectiveUrl.empty() ? address : probeResult.effectiveUrl;

    bool ranges = false;
    int64_t total = -1;
    if (probe.status == 206 && probe.contentRange && probe.contentRange->first == 0 &&
        probe.contentRange->total >= 0) {
        ranges = true;
        total = probe.contentRange->total;
    } else if (probe.status == 416 && probe.contentRange && probe.contentRange->first < 0 &&
               probe.contentRange->total == 0) {
        total = 0;  // an empty file has no byte 0 to ask for
    } else if (probe.status >= 200 && probe.status < 300 && probe.status != 206) {
        if (probe.contentLength) total = *probe.contentLength;
    } else if (probe.status != 206) {
        return false;  // an error page is no file
    }
    // A 206 without a usable Content-Range is read again whole, over one connection.

    // 2. The file: its name, a clash, its creation at full length.
    std::string path = task.LocalPath;
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
        path.back() = '/';
        path += SafeFileName(probe.fileName ? *probe.fileName : FileNameFromAddress(url));
    }
    if (path.empty()) return false;
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        const int32_t answer = Notify(task, kEventNameClash, job.number, 0, 0);
        if (Stopping()) return false;
        if (answer == 1) {
            flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
        } else if (answer == 0) {
            const std::string original = path;
            const std::string folder = FolderOfPath(original);
            const std::string name = FileNameOfPath(original);
            for (int k = 1; k <= kMaxNumberedNames; ++k) {
                path = folder + NumberedFileName(name, k);
                if (::stat(path.c_str(), &existing) != 0) break;
            }
        } else {
            return false;
        }
    }
    FileDescriptor file(::open(path.c_str(), flags, 0644));
    if (file.Get() < 0) return false;
    {
        std::lock_guard lock(m_mutex);
        m_lastFilePath = path;
    }
    if (total > 0 && ::ftruncate(file.Get(), total) != 0) return false;
    if (total >= 0) Notify(task, kEventTotalSize, job.number, total, 0);
    if (Stopping()) return false;
    if (total == 0) return true;

    // 3. The connections.
    auto fetch = std::make_shared<Fetch>(m_engine, job, url, ranges, total, file.Get());
    const int connections = ranges
                                ? static_cast<int>(std::clamp<int64_t>(
                                      std::clamp(task.Connections, 1, kMaxConnections), 1, total))
                                : 1;
    if (task.SpeedLimit > 0) fetch->speedLimit = std::max(1, task.SpeedLimit / connections);
    {
        std::lock_guard lock(m_mutex);
        job.fetch = fetch;
        if (m_stopping) fetch->cancelled = true;
    }
    std::vector<TransferOptions> requests;
    {
        std::lock_guard lock(fetch->mutex);
        for (int i = 0; i < connections; ++i) {
            Segment& segment = fetch->segments.emplace_back();
            segment.start = segment.pos = ranges ? total * i / connections : 0;
            segment.written.store(segment.start, std::memory_order_relaxed);
            segment.end =
                ranges ? total * (i + 1) / connections : (total >= 0 ? total : kUnknownEnd);
        }
        for (Segment& segment : fetch->segments) {
            if (auto request = fetch->PrepareSegment(segment))
                requests.push_back(std::move(*request));
        }
    }
    for (TransferOptions& request : requests) fetch->Launch(std::move(request));
    const bool ok = fetch->Wait();
    if (ok && total < 0) Notify(task, kEventTotalSize, job.number, fetch->size, 0);
    return ok;
}

}  // namespace yz
