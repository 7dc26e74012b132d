// "/up/<id>_<name>": a file's bytes, streamed from where they are kept, with single byte ranges
// ("bytes=a-b", "bytes=a-", "bytes=-n"), an optional per-connection rate cap and the test hook
// that breaks answers part-way.
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "net/url.h"
#include "service/content.h"
#include "service/service.h"
#include "service/wire.h"

namespace yz::service {
namespace {

constexpr size_t kChunk = 64 * 1024;

struct ByteRange {
    int64_t first = 0;
    int64_t last = -1;  // inclusive; last < first: nothing
};

// The one range asked for, resolved against the size; nullopt when it cannot be satisfied.
std::optional<ByteRange> Resolve(const httplib::Range& asked, int64_t size) {
    const auto [a, b] = asked;
    if (size <= 0) return std::nullopt;
    if (a < 0) {  // suffix: the last b bytes
        if (b <= 0) return std::nullopt;
        return ByteRange{std::max<int64_t>(0, size - b), size - 1};
    }
    if (a >= size) return std::nullopt;
    const int64_t last = (b < 0 || b >= size) ? size - 1 : b;
    if (last < a) return std::nullopt;
    return ByteRange{a, last};
}

// "attachment; filename*=UTF-8''<percent-encoded name>": the header stays ASCII.
std::string Disposition(const std::string& utf8Name) {
    return "attachment; filename*=UTF-8''" + PercentEncodeBytes(utf8Name);
}

// State of one answer's body: the reader, how far it got, and its limits.
struct Sending {
    explicit Sending(Content content) : reader(std::move(content)), buffer(kChunk) {}
    ContentReader reader;
    std::vector<char> buffer;
    int64_t sent = 0;
    int64_t rate = 0;                   // bytes per second, 0: no cap
    std::optional<int64_t> breakAfter;  // end the connection after this many body bytes
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace

void CompleteRangeRefusal(Service& service, const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/up/", 0) != 0 || res.has_header("Content-Range")) return;
    auto lock = service.Lock();
    const File* file = service.Data().FileById(LeadingNumber(req.path.substr(4)));
    if (file) res.set_header("Content-Range", "bytes */" + std::to_string(file->size));
}

void InstallDownloadRoutes(httplib::Server& server, Service& service) {
    server.Get(R"(/up/(.*))", [&service](const httplib::Request& req, httplib::Response& res) {
        Content content;
        std::string name;
        {
            auto lock = service.Lock();
            File* file = service.Data().FileById(LeadingNumber(req.matches[1].str()));
            if (!file) {
                res.status = 404;
                return;
            }
            ++file->downloads;
            content = file->content;
            name = file->name;
        }
        const int64_t size = content.Size();
        // The server library would cut ranges out of the body again by itself; this route
        // answers them, so they are taken away from it. The request object is the server's
        // own, not const, and nothing else reads the ranges after the route.
        const httplib::Ranges asked = req.ranges;
        const_cast<httplib::Request&>(req).ranges.clear();

        ByteRange range{0, size - 1};
        if (!service.Settings().noRanges) {
            res.set_header("Accept-Ranges", "bytes");
            // Several ranges at once are answered with the whole file, which the standard
            // allows.
            if (asked.size() == 1) {
                const auto resolved = Resolve(asked.front(), size);
                if (!resolved) {
                    res.status = 416;
                    res.set_header("Content-Range", "bytes */" + std::to_string(size));
                    return res.set_content("", "text/plain");
                }
                range = *resolved;
                res.status = 206;
                res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                    std::to_string(range.last) + "/" +
                                                    std::to_string(size));
            }
        }
        res.set_header("Content-Disposition", Disposition(name));
        const int64_t length = range.last - range.first + 1;
        if (length <= 0) return res.set_content("", "application/octet-stream");

        auto sending = std::make_shared<Sending>(content);
        if (!sending->reader.Ok()) {
            res.status = 500;
            return res.set_content("", "text/plain");
        }
        sending->rate = service.Settings().ratePerConnection;
        sending->breakAfter = service.TakeUpDrop();
        const int64_t first = range.first;
        res.set_content_provider(
            static_cast<size_t>(length), "application/octet-stream",
            [sending, first](size_t offset, size_t remaining, httplib::DataSink& sink) {
                Sending& s = *sending;
                size_t n = std::min(remaining, s.buffer.size());
                if (s.rate > 0) {
                    n = std::min<size_t>(n, static_cast<size_t>(std::max<int64_t>(s.rate / 10, 1)));
                }
                if (s.breakAfter) {
                    if (s.sent >= *s.breakAfter) return false;
                    n = std::min<size_t>(n, static_cast<size_t>(*s.breakAfter - s.sent));
                }
                if (s.rate > 0) {
                    // Wait until the bytes sent so far fit the cap since the answer started.
                    const auto due =
                        s.started + std::chrono::microseconds(s.sent * 1'000'000 / s.rate);
                    std::this_thread::sleep_until(due);
                }
                const size_t got =
                    s.reader.ReadAt(first + static_cast<int64_t>(offset), s.buffer.data(), n);
                if (got == 0) return false;  // the file shrank on disk: break, never pad
                if (!sink.write(s.buffer.data(), got)) return false;
                s.sent += static_cast<int64_t>(got);
                return true;
            });
    });
}

}  // namespace yz::service
