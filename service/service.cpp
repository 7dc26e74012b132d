/*
 * Runs the test web service on an httplib server. Install() adds a pre-routing step, which holds
 * requests whose path a test has held and hands out a session cookie, and a post-routing step,
 * which logs every request outside "/_test/". It then adds an error handler and the routes of each
 * route file. The store is seeded by the constructor and again by Reset(), and both empty the
 * store folder. Lock() guards the store and grants, m_holdMutex guards the held paths, and
 * m_diskMutex guards the store counter and the drop hook.
 */
#include "service/service.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "net/encoding.h"
#include "service/pages.h"
#include "service/wire.h"

namespace yz::service {
namespace {

// Returns the value of the first cookie with this name, after stripping leading blanks from each
// pair: "a=1; yzsid=ab" gives "ab". A pair without "=" is skipped, and no match gives an empty
// string.
std::string CookieValue(const httplib::Request& req, std::string_view name) {
    const std::string header = req.get_header_value("Cookie");
    std::string_view rest = header;
    while (!rest.empty()) {
        const auto semi = rest.find(';');
        std::string_view pair = rest.substr(0, semi);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
            return std::string(pair.substr(eq + 1));
        }
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return {};
}

std::string NewSessionId() {
    // Handlers can run on several threads, so the shared generator is drawn only under this mutex;
    // two 64-bit draws give 32 hex digits, which fill the 33-byte buffer with its terminator.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return out;
}

}  // namespace

Service::Service(Options options) : m_options(std::move(options)) {
    SeedStore(m_store);
    // Left by a run that was killed: no record points at them any more.
    ClearStoreDir();
}

Service::~Service() { ClearStoreDir(); }

void Service::ClearStoreDir() {
    // Registered files go with the records that pointed at them; the FTP inbox stays.
    if (m_options.dataDir.empty()) return;
    std::error_code error;
    // The error_code overloads keep a missing folder from throwing; each entry under StoreDir() is
    // removed, but the folder itself stays.
    for (const auto& entry : std::filesystem::directory_iterator(StoreDir(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

void Service::Reset() {
    // Callers hold Lock(), as the reset hook does. m_storeCounter is not reset, so new store paths
    // keep counting on.
    m_store = Store();
    SeedStore(m_store);
    m_qqGrants.clear();
    ArmUpDrop({});
    ClearStoreDir();
}

std::string Service::NewStorePath() {
    std::lock_guard lock(m_diskMutex);
    return StoreDir() + "/" + std::to_string(++m_storeCounter) + ".bin";
}

void Service::ArmUpDrop(UpDrop drop) {
    std::lock_guard lock(m_diskMutex);
    m_upDrop = drop;
}

std::optional<int64_t> Service::TakeUpDrop() {
    std::lock_guard lock(m_diskMutex);
    // Each call uses up one count: with times 2, the next two calls return `after` and the third
    // returns nullopt.
    if (m_upDrop.times <= 0) return std::nullopt;
    --m_upDrop.times;
    return m_upDrop.after;
}

std::string SessionOf(const httplib::Request& req, const httplib::Response& res) {
    std::string sid = CookieValue(req, kSessionCookie);
    if (!sid.empty()) return sid;
    // Set by the pre-routing handler: "yzsid=<id>; path=/".
    const std::string set = res.get_header_value("Set-Cookie");
    const auto eq = set.find('=');
    const auto semi = set.find(';');
    if (eq == std::string::npos) return {};
    // "yzsid=abc; path=/" has "=" at 5 and ";" at 9, so this takes substr(6, 3) = "abc"; with no
    // such header the result is empty.
    return set.substr(eq + 1, semi == std::string::npos ? std::string::npos : semi - eq - 1);
}

std::string RawQueryValue(const httplib::Request& req, const char* name) {
    return RawFields(QueryOf(req.target)).Get(name);
}

void SendPage(httplib::Response& res, const std::string& utf8Html) {
    SendBytes(res, Utf8ToGbk(utf8Html));
}

void SendBytes(httplib::Response& res, const std::string& bytes, const char* contentType) {
    res.set_content(bytes, contentType);
}

void Service::Hold(const std::string& path) {
    std::lock_guard lock(m_holdMutex);
    m_heldPaths.insert(path);
}

void Service::Release(const std::string& path) {
    {
        std::lock_guard lock(m_holdMutex);
        m_heldPaths.erase(path);
    }
    // Notified after the lock is dropped; each waiter re-checks only its own path.
    m_released.notify_all();
}

void Service::WaitWhileHeld(const std::string& path) {
    std::unique_lock lock(m_holdMutex);
    // The predicate is true at once for a path that is not held; after 30 seconds the request goes
    // on even if its path is still held. Paths are matched against req.path exactly, without the
    // query.
    m_released.wait_for(lock, std::chrono::seconds(30),
                        [&] { return m_heldPaths.count(path) == 0; });
}

void Service::Install(httplib::Server& server) {
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        WaitWhileHeld(req.path);
        if (CookieValue(req, kSessionCookie).empty()) {
            res.set_header("Set-Cookie",
                           std::string(kSessionCookie) + "=" + NewSessionId() + "; path=/");
        }
        // Routing then goes on with the Set-Cookie header already on the response, where
        // SessionOf() finds it for a request that had no cookie.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Runs before the answer is written, so a test that reads the log right after its request
    // always finds that request in it.
    server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        if (req.path.rfind("/_test/", 0) == 0) return;
        m_log.Add(req.method, req.target, req.body);
    });
    server.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 416) CompleteRangeRefusal(*this, req, res);
        // A body already written, by the 416 completion or by a route, is kept; only empty error
        // answers get the generic page.
        if (!res.body.empty()) return;
        SendPage(res,
                 Page("砚舟网盘", res.status == 404 ? "<p>页面不存在。</p>" : "<p>请求有误。</p>"));
    });
    InstallAccountRoutes(server, *this);
    InstallFolderRoutes(server, *this);
    InstallFileRoutes(server, *this);
    InstallDownloadRoutes(server, *this);
    InstallCentreRoutes(server, *this);
    InstallTestRoutes(server, *this);
}

}  // namespace yz::service
