#pragma once
// The running service: the store, the request log, the QQ authorisations by session cookie and
// the options, behind one mutex. Install() puts every route on an httplib server.
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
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

    void Install(httplib::Server& server);

    // Used by the route files; callers hold Lock() while they touch the store or the grants.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }
    Store& Data() { return m_store; }
    std::map<std::string, QqGrant>& QqGrants() { return m_qqGrants; }
    RequestLog& Log() { return m_log; }
    const Options& Settings() const { return m_options; }
    // Back to the seed: used by tests that share one service.
    void Reset();

    // Answers to `path` wait until it is released (tests: a request still on its way).
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // Waits while `path` is held, at most 30 seconds.
    void WaitWhileHeld(const std::string& path);

  private:
    Options m_options;
    std::mutex m_mutex;
    Store m_store;
    std::map<std::string, QqGrant> m_qqGrants;  // session cookie -> account
    RequestLog m_log;

    std::mutex m_holdMutex;
    std::condition_variable m_released;
    std::set<std::string> m_heldPaths;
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
void InstallTestRoutes(httplib::Server& server, Service& service);

}  // namespace yz::service
