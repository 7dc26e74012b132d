#pragma once
// The running service: the store, the request log, the QQ authorisations by session cookie and
// the options, behind one mutex. Install() puts every route on an httplib server.
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "service/model.h"
#include "service/request_log.h"

namespace yz::service {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;
    // The answer of "/ge.txt"; empty: "15|" + the address of the download page.
    std::string versionFileText;
    // The FTP server's root: uploads arrive in DATA/web/, registered files are kept in
    // DATA/store/. Empty: a fresh temporary folder, removed at the end.
    std::string dataDir;
    // Cap on the bytes per second of one "/up/" answer; 0: no cap.
    int64_t ratePerConnection = 0;
    // Answer range requests on "/up/" with the whole file (200), as a server without ranges.
    bool noRanges = false;
};

// The test hook that breaks downloads: the next `times` answers of "/up/" end the connection
// after `after` bytes of body.
struct UpDrop {
    int64_t after = 0;
    int times = 0;
};

// What "/qdlxx.php" answers for an authorised session.
enum class QqAnswer { Full, ThreeFields, EmptyPassword };

struct QqGrant {
    int userNo = 0;
    QqAnswer answer = QqAnswer::Full;
};

class Service {
  public:
    explicit Service(Options options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    void Install(httplib::Server& server);

    // Used by the route files; callers hold Lock() while they touch the store or the grants.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }
    Store& Data() { return m_store; }
    std::map<std::string, QqGrant>& QqGrants() { return m_qqGrants; }
    RequestLog& Log() { return m_log; }
    const Options& Settings() const { return m_options; }
    // Back to the seed: used by tests that share one service.
    void Reset();

    // DATA/web/ and DATA/store/ (see Options::dataDir); set before the server starts.
    std::string WebDir() const { return m_options.dataDir + "/web"; }
    std::string StoreDir() const { return m_options.dataDir + "/store"; }
    // A new path under StoreDir() that no other file uses.
    std::string NewStorePath();

    void ArmUpDrop(UpDrop drop);
    // The byte count after which this "/up/" answer must break, if the hook is armed.
    std::optional<int64_t> TakeUpDrop();

    // Answers to `path` wait until it is released (tests: a request still on its way).
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // Waits while `path` is held, at most 30 seconds.
    void WaitWhileHeld(const std::string& path);

  private:
    void ClearStoreDir();

    Options m_options;
    std::mutex m_mutex;
    Store m_store;
    std::map<std::string, QqGrant> m_qqGrants;  // session cookie -> account
    RequestLog m_log;

    std::mutex m_holdMutex;
    std::condition_variable m_released;
    std::set<std::string> m_heldPaths;

    std::mutex m_diskMutex;
    UpDrop m_upDrop;
    uint64_t m_storeCounter = 0;
};

// Helpers shared by the route files.
constexpr const char* kSessionCookie = "yzsid";

// The session id of a request: its cookie, or the one this answer sets.
std::string SessionOf(const httplib::Request& req, const httplib::Response& res);
std::string RawQueryValue(const httplib::Request& req, const char* name);
// A UTF-8 page, sent as GBK.
void SendPage(httplib::Response& res, const std::string& utf8Html);
// Bytes sent as they are (short answers, GBK texts built from stored GBK bytes).
void SendBytes(httplib::Response& res, const std::string& bytes,
               const char* contentType = "text/html; charset=gbk");

void InstallAccountRoutes(httplib::Server& server, Service& service);
void InstallFolderRoutes(httplib::Server& server, Service& service);
void InstallFileRoutes(httplib::Server& server, Service& service);
void InstallDownloadRoutes(httplib::Server& server, Service& service);
// The server library refuses a malformed Range header ("bytes=5-2") with 416 before any route
// runs; this adds the "Content-Range: bytes */<size>" that such an answer owes for "/up/".
void CompleteRangeRefusal(Service& service, const httplib::Request& req, httplib::Response& res);
void InstallCentreRoutes(httplib::Server& server, Service& service);
void InstallTestRoutes(httplib::Server& server, Service& service);

}  // namespace yz::service
