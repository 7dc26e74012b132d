// The account centre: the four "/get/" pages, the five switch scripts, the four form scripts
// and the referral sign-up page. Pages and scripts take the account key as "pid".
#include <functional>

#include "net/encoding.h"
#include "service/account_pages.h"
#include "service/pages.h"
#include "service/service.h"
#include "service/wire.h"

namespace yz::service {
namespace {

// The "/get/" pages are UTF-8 on the wire.
void SendUtf8Page(httplib::Response& res, const std::string& html) {
    SendBytes(res, html, "text/html; charset=utf-8");
}

// A form body arrives as UTF-8; a client that sent GBK still gets its text kept readable.
std::string FieldText(const RawFields& form, const char* name) {
    const std::string raw = form.Get(name);
    return AsUtf8(raw);
}

// A "/get/" page for the account of the key, or the sign-in-again page.
void ServeAccountPage(httplib::Server& server, Service& service, const char* path,
                      std::function<std::string(Store&, const Account&)> page) {
    server.Get(path, [&service, page](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "pid"));
        if (!account) {
            return SendUtf8Page(res,
                                Page("请重新登录 - 砚舟网盘", "<p>登录已失效，请重新登录。</p>"));
        }
        SendUtf8Page(res, page(service.Data(), *account));
    });
}

// A switch script: "<field>=1" or "<field>=0" changes one setting; answers "1", or "0" for an
// unknown key or another value.
void ServeSwitch(httplib::Server& server, Service& service, const char* path, const char* field,
                 std::function<void(AccountCentre&, bool one)> apply) {
    server.Post(path,
                [&service, field, apply](const httplib::Request& req, httplib::Response& res) {
                    const std::string value = RawFields(req.body).Get(field);
                    auto lock = service.Lock();
                    Account* account = service.Data().AccountByKey(RawQueryValue(req, "pid"));
                    if (!account || (value != "0" && value != "1")) return SendBytes(res, "0");
                    apply(account->centre, value == "1");
                    SendBytes(res, "1");
                });
}

// A form script: `handle` answers the reply text; an unknown key gets "0".
void ServeForm(httplib::Server& server, Service& service, const char* path,
               std::function<std::string(Account&, const RawFields&)> handle) {
    server.Post(path, [&service, handle](const httplib::Request& req, httplib::Response& res) {
        const RawFields form(req.body);
        auto lock = service.Lock();
        Account* account = service.Data().AccountByKey(RawQueryValue(req, "pid"));
        SendBytes(res, account ? handle(*account, form) : "0");
    });
}

}  // namespace

void InstallCentreRoutes(httplib::Server& server, Service& service) {
    ServeAccountPage(server, service, "/get/cs1.php", [](Store& store, const Account& a) {
        return StatisticsPage(a, store.DownloadsOf(a.userNo));
    });
    ServeAccountPage(server, service, "/get/aq.php",
                     [](Store&, const Account& a) { return SecurityPage(a); });
    ServeAccountPage(server, service, "/get/tx.php",
                     [](Store&, const Account& a) { return PayoutPage(a); });
    ServeAccountPage(server, service, "/get/sz.php",
                     [](Store&, const Account& a) { return SettingsPage(a); });

    // "btn3=1" switches earning on. "btn2=1" on sz3 selects the enhanced variant; on sz2 and sz
    // it hides the user name and the download counts. "btnxa2=0" switches the forced-fee mode
    // on, "1" off.
    ServeSwitch(server, service, "/post/sz1.php", "btn3",
                [](AccountCentre& c, bool one) { c.earning = one; });
    ServeSwitch(server, service, "/post/sz3.php", "btn2",
                [](AccountCentre& c, bool one) { c.enhanced = one; });
    ServeSwitch(server, service, "/post/sz2.php", "btn2",
                [](AccountCentre& c, bool one) { c.namePublic = !one; });
    ServeSwitch(server, service, "/post/sz.php", "btn2",
                [](AccountCentre& c, bool one) { c.downloadsPublic = !one; });
    ServeSwitch(server, service, "/post/sz8.php", "btnxa2",
                [](AccountCentre& c, bool one) { c.forcedFee = !one; });

    // "dan=<question>&wenti=<answer>": "2" when set; "1" when a question is already set (it
    // cannot be changed), "0" when either is empty.
    ServeForm(server, service, "/post/mb.php", [](Account& a, const RawFields& form) {
        const std::string question = FieldText(form, "dan");
        const std::string answer = FieldText(form, "wenti");
        if (!a.centre.question.empty()) return std::string("1");
        if (question.empty() || answer.empty()) return std::string("0");
        a.centre.question = question;
        a.centre.answer = answer;
        return std::string("2");
    });

    // "cxdan=<repeated>&cxwenti=<new>": "2" when the password changed. The client does not
    // compare the two boxes, so the service does: a mistyped pair would otherwise lock the user
    // out. Sign-in posts passwords as GBK, so the new one is kept as GBK; one that GBK cannot
    // hold is refused.
    ServeForm(server, service, "/post/xgmm.php", [](Account& a, const RawFields& form) {
        const std::string repeated = FieldText(form, "cxdan");
        const std::string fresh = FieldText(form, "cxwenti");
        if (fresh.empty() || fresh != repeated) return std::string("0");
        const std::string gbk = Utf8ToGbk(fresh);
        if (GbkToUtf8(gbk) != fresh) return std::string("0");
        a.password = gbk;
        return std::string("2");
    });

    // "zfbzh=..&cfzfbzh=..&zfbxm=..&zfbyx=..": "3" when recorded (and locked), "2" when the
    // account was locked before, "0" for empty fields or differing accounts.
    ServeForm(server, service, "/post/tx.php", [](Account& a, const RawFields& form) {
        if (a.centre.payoutLocked) return std::string("2");
        const std::string account = FieldText(form, "zfbzh");
        const std::string name = FieldText(form, "zfbxm");
        const std::string email = FieldText(form, "zfbyx");
        if (account.empty() || name.empty() || email.empty() ||
            account != FieldText(form, "cfzfbzh")) {
            return std::string("0");
        }
        a.centre.payoutAccount = account;
        a.centre.payoutName = name;
        a.centre.payoutEmail = email;
        a.centre.payoutLocked = true;
        return std::string("3");
    });

    // "body=<notice>&fwmm=<disk password>": "1"; empty values are taken as they are.
    ServeForm(server, service, "/post/cz1.php", [](Account& a, const RawFields& form) {
        a.centre.diskNotice = FieldText(form, "body");
        a.centre.diskPassword = FieldText(form, "fwmm");
        return std::string("1");
    });

    // The referral link "/zhuce.php?yq=<UserNo>": a sign-up page in the browser. Its form is a
    // browser's, URL-encoded UTF-8; an account made through it counts for the referrer.
    server.Get("/zhuce.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const std::string yq = RawQueryValue(req, "yq");
        auto lock = service.Lock();
        SendPage(res, ReferralSignUpPage(service.Data().AccountByNo(LeadingNumber(yq)), yq));
    });
    server.Post("/zhuce.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("zh");
        const std::string password = req.get_param_value("mm");
        if (name.empty() || password.empty() || !IsUtf8(name) || !IsUtf8(password)) {
            return SendPage(res, ReferralSignUpResult(false, "请填写帐号和密码。"));
        }
        if (password != req.get_param_value("cfmm")) {
            return SendPage(res, ReferralSignUpResult(false, "两次密码不一致。"));
        }
        const std::string gbkPassword = Utf8ToGbk(password);
        if (GbkToUtf8(gbkPassword) != password) {
            return SendPage(res, ReferralSignUpResult(false, "密码含有无法使用的字符。"));
        }
        auto lock = service.Lock();
        if (!service.Data().Register(name, gbkPassword)) {
            return SendPage(res, ReferralSignUpResult(false, "该帐号已存在。"));
        }
        if (Account* referrer =
                service.Data().AccountByNo(LeadingNumber(RawQueryValue(req, "yq")))) {
            ++referrer->centre.invites;
        }
        SendPage(res, ReferralSignUpResult(true, "请用新帐号登录客户端。"));
    });
}

}  // namespace yz::service
