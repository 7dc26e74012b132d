// Hooks for tests under "/_test/". The client never calls them; they are not logged. Their
// query values are URL-decoded (they come from test code, not from the client).
#include "service/service.h"

namespace yz::service {

void InstallTestRoutes(httplib::Server& server, Service& service) {
    // Every request received so far, one per line; "?clear=1" empties the list afterwards.
    server.Get("/_test/requests", [&service](const httplib::Request& req, httplib::Response& res) {
        SendBytes(res, service.Log().Text(), "text/plain");
        if (req.get_param_value("clear") == "1") service.Log().Clear();
    });

    // "?name=<account>&fields=4|3|empty4[&sid=<session>]": authorises a session for QQ sign-in
    // as the browser form would. Without sid, the session cookie of this request.
    server.Get("/_test/qq", [&service](const httplib::Request& req, httplib::Response& res) {
        const std::string fields = req.has_param("fields") ? req.get_param_value("fields") : "4";
        QqAnswer answer = QqAnswer::Full;
        if (fields == "3") {
            answer = QqAnswer::ThreeFields;
        } else if (fields == "empty4") {
            answer = QqAnswer::EmptyPassword;
        } else if (fields != "4") {
            res.status = 400;
            return SendBytes(res, "bad fields", "text/plain");
        }
        const std::string sid =
            req.has_param("sid") ? req.get_param_value("sid") : SessionOf(req, res);
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByName(req.get_param_value("name"));
        if (!account || sid.empty()) {
            res.status = 404;
            return SendBytes(res, "no such account", "text/plain");
        }
        service.QqGrants()[sid] = {account->userNo, answer};
        SendBytes(res, sid, "text/plain");
    });

    // "?name=<account>": a sign-in from somewhere else. Answers "<UserNo>x<new key>".
    server.Get("/_test/signin-elsewhere",
               [&service](const httplib::Request& req, httplib::Response& res) {
                   auto lock = service.Lock();
                   Account* account = service.Data().AccountByName(req.get_param_value("name"));
                   if (!account) {
                       res.status = 404;
                       return SendBytes(res, "no such account", "text/plain");
                   }
                   const std::string key = service.Data().NewKey(*account);
                   SendBytes(res, std::to_string(account->userNo) + "x" + key, "text/plain");
               });

    // "?path=/csx.php": answers to that path wait until "/_test/release?path=/csx.php" (or 30
    // seconds), so a test can act while the client still waits for its answer.
    server.Get("/_test/hold", [&service](const httplib::Request& req, httplib::Response& res) {
        service.Hold(req.get_param_value("path"));
        SendBytes(res, "ok", "text/plain");
    });
    server.Get("/_test/release", [&service](const httplib::Request& req, httplib::Response& res) {
        service.Release(req.get_param_value("path"));
        SendBytes(res, "ok", "text/plain");
    });

    // Back to the seed: accounts, folders, files, keys and QQ grants (the log stays).
    server.Get("/_test/reset", [&service](const httplib::Request&, httplib::Response& res) {
        auto lock = service.Lock();
        service.Reset();
        SendBytes(res, "ok", "text/plain");
    });
}

}  // namespace yz::service
