// Sign-in, registration, recovery, the update file, the announcements and QQ sign-in.
#include "net/encoding.h"
#include "service/account_pages.h"
#include "service/pages.h"
#include "service/service.h"
#include "service/wire.h"

namespace yz::service {
namespace {

std::string QqAnswerText(const Account& account, QqAnswer answer) {
    // Name and password go out as the client keeps its texts: GBK.
    std::string out =
        account.key + "|" + Utf8ToGbk(account.name) + "|" + std::to_string(account.userNo);
    switch (answer) {
        case QqAnswer::Full:
            return out + "|" + account.password;
        case QqAnswer::ThreeFields:
            return out;
        case QqAnswer::EmptyPassword:
            return out + "|";
    }
    return out;
}

std::string HostAddress(const httplib::Request& req) {
    std::string host = req.get_header_value("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host);
}

}  // namespace

void InstallAccountRoutes(httplib::Server& server, Service& service) {
    // Body "zh=<UTF-8 name>&mm=<GBK password>". Answer "<UserNo>x<key>", or "0".
    server.Post("/csx.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const RawFields form(req.body);
        auto lock = service.Lock();
        const auto tokens = service.Data().SignIn(form.Get("zh"), form.Get("mm"));
        SendBytes(res, tokens ? *tokens : "0");
    });

    // Body "zh1=<UTF-8 name>&mm1=<pw>&cfmm1=<pw>&xcfmm1=1". Answers "1" when registered; a
    // refusal is a short Chinese text without the digit 1, which the client shows as it is.
    server.Post("/zc.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const RawFields form(req.body);
        const std::string name = form.Get("zh1");
        const std::string password = form.Get("mm1");
        if (name.empty() || password.empty()) return SendPage(res, "填写不完整");
        if (password != form.Get("cfmm1")) return SendPage(res, "两次密码不一致");
        auto lock = service.Lock();
        if (!service.Data().Register(name, password)) return SendPage(res, "该帐号已存在");
        SendBytes(res, "1");
    });

    server.Get("/zhaohui.php", [](const httplib::Request&, httplib::Response& res) {
        SendPage(res, Page("找回密码 - 砚舟网盘",
                           "<h3>找回密码</h3>\n<p>请输入帐号和密保答案，我们将帮您重设密码。</p>\n"
                           "<form method=\"post\" action=\"/zhaohui.php\">帐号：<input name=\"zh\" "
                           "/> 密保答案：<input name=\"da\" /> <input type=\"submit\" "
                           "value=\"找回\" /></form>"));
    });
    server.Post("/zhaohui.php", [](const httplib::Request&, httplib::Response& res) {
        SendPage(res, Page("找回密码 - 砚舟网盘", "<p>密保答案不正确，请联系客服。</p>"));
    });

    // The announcements between the two markers the account centre cuts at.
    server.Get("/guanli.php", [](const httplib::Request&, httplib::Response& res) {
        SendPage(res, AnnouncementsPage());
    });

    // "<newest version>|<address to open>"; "15" is the client's own version.
    server.Get("/ge.txt", [&service](const httplib::Request& req, httplib::Response& res) {
        const std::string& text = service.Settings().versionFileText;
        SendBytes(res, text.empty() ? "15|" + HostAddress(req) + "/xiazai.php" : text,
                  "text/plain");
    });
    server.Get("/xiazai.php", [](const httplib::Request&, httplib::Response& res) {
        SendPage(res,
                 Page("下载客户端 - 砚舟网盘", "<p>砚舟网盘客户端v2.1修正版，已是最新版本。</p>"));
    });

    server.Get("/QQ/example/oauth/index.php",
               [&service](const httplib::Request&, httplib::Response& res) {
                   auto lock = service.Lock();
                   SendPage(res, QqAuthorisePage(service.Data().Accounts()));
               });
    // The form of the page above: authorises the browser's session cookie for one account.
    server.Post("/QQ/example/oauth/callback.php", [&service](const httplib::Request& req,
                                                             httplib::Response& res) {
        const int userNo = LeadingNumber(RawFields(req.body).Get("uno"));
        auto lock = service.Lock();
        if (!service.Data().AccountByNo(userNo)) {
            return SendPage(res, Page("QQ登录 - 砚舟网盘", "<p>授权失败：帐号不存在。</p>"));
        }
        service.QqGrants()[SessionOf(req, res)] = {userNo, QqAnswer::Full};
        SendPage(res, Page("QQ登录 - 砚舟网盘", "<p>授权成功，正在返回客户端……</p>"));
    });
    // "<key>|<name>|<UserNo>|<password>" for an authorised session cookie, else empty.
    server.Get("/qdlxx.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const auto grant = service.QqGrants().find(SessionOf(req, res));
        if (grant == service.QqGrants().end()) return SendBytes(res, "");
        Account* account = service.Data().AccountByNo(grant->second.userNo);
        if (!account) return SendBytes(res, "");
        if (account->key.empty()) service.Data().NewKey(*account);
        SendBytes(res, QqAnswerText(*account, grant->second.answer));
    });
}

}  // namespace yz::service
