/*
 * Builds the HTML pages of the account centre from an Account and its centre record, each wrapped
 * by Page with its own title. Numbers are written through N, and free text from the account
 * through HtmlEscape. The client reads these pages by cutting text between fixed markers, so the
 * order of the pieces and their exact markup carry meaning beyond display.
 */
#include "service/account_pages.h"

#include "service/account_constants.h"
#include "service/pages.h"
#include "service/wire.h"

namespace yz::service {
namespace {

// Plain decimal text with no grouping: 1234567 gives "1234567".
std::string N(long long value) { return std::to_string(value); }

// A switch button as the settings page shows it: the client cuts its caption after
// `id="<id>" style="width:325px;">` up to the next "<".
std::string SwitchButton(const std::string& id, const std::string& caption) {
    // The markup must stay byte for byte as it is, since the client matches it literally. For
    // example, id "btn3" gives `id="btn3" style="width:325px;">` right before the caption.
    return "<button type=\"button\" id=\"" + id + "\" style=\"width:325px;\">" + caption +
           "</button>";
}

}  // namespace

std::string StatisticsPage(const Account& account, long long totalDownloads) {
    const AccountCentre& c = account.centre;
    // Only the non-VIP line contains kNoVipMarker, which the client tests for; the VIP line must
    // never contain it.
    std::string vip =
        c.vip
            ? "<p>VIP身份：永久VIP会员，专属客服QQ：" + std::string(kSupportQq) + "</p>"
            : "<p>VIP身份：" + std::string(kNoVipMarker) + "，开通后可享受专属客服与更高分成。</p>";
    std::string mode;
    // There are three cases. When earning is off, `enhanced` is ignored. When it is on, the line
    // names the current mode and links, with the account key as pid, to the other mode.
    if (!c.earning) {
        mode = "<p>当前关闭了网赚模式，文件下载纯净无广告。</p>";
    } else if (c.enhanced) {
        mode = "<p>当前开启了网赚模式（加强版）。<a href=\"/get/sz.php?pid=" + account.key +
               "\">网赚模式→切换到一般</a></p>";
    } else {
        mode = "<p>当前开启了网赚模式（一般）。<a href=\"/get/sz.php?pid=" + account.key +
               "\">网赚模式→切换到加强</a></p>";
    }
    // Order matters to the client's cuts: the totals' "总IP数量：" must come first, today's
    // figures hold the first "<br />IP数量" and the first "。下载量：", the referrals follow.
    const std::string body =
        "<h3>个人信息</h3>\n<p>帐号：" + HtmlEscape(account.name) + "（编号" + N(account.userNo) +
        "）</p>\n" + vip + "\n" + mode + "\n<p>分享统计：总IP数量：" + N(c.totalIp) +
        "。总下载量：" + N(totalDownloads) + "。可提现收入：" + c.income + "元。</p>\n" +
        "<p>今天的数据：<br />IP数量 " + N(c.todayIp) + "。下载量：" + N(c.todayDownloads) +
        "次。</p>\n" + "<p>下线提成数据：总邀请数量：" + N(c.invites) + "，有效下线" +
        N(c.invites) + "人，总IP数量：" + N(c.referralIp) + "。<br />提成按下线收入的95%计算。</p>";
    return Page("个人信息 - 砚舟网盘", body);
}

std::string SecurityPage(const Account& account) {
    const AccountCentre& c = account.centre;
    // An empty question means no security question is set: both inputs are blank and editable.
    // Once one is set, the question is shown read-only and the answer as a mask.
    if (c.question.empty()) {
        return Page(
            "帐号安全 - 砚舟网盘",
            "<h3>帐号安全</h3>\n<p>密保状态：还没有设置，危险！</p>\n"
            "<p>密保问题：<input type=\"text\" name=\"dan\" id=\"dan\" value=\"\" /></p>\n"
            "<p>密保答案：<input type=\"text\" name=\"wenti\" id=\"wenti\" value=\"\" /></p>");
    }
    return Page("帐号安全 - 砚舟网盘",
                "<h3>帐号安全</h3>\n<p>密保状态：已设置，密保设置后无法修改。</p>\n"
                "<p>密保问题：<input type=\"text\" name=\"dan\" id=\"dan\" value=\"" +
                    HtmlEscape(c.question) +
                    "\" readonly=\"readonly\" /></p>\n<p>密保答案：******</p>");
}

std::string PayoutPage(const Account& account) {
    const AccountCentre& c = account.centre;
    std::string body = "<h3>佣金提现</h3>\n<p>已提现佣金：" + c.withdrawn + "元<br />可提现收入：" +
                       c.income + "元</p>\n";
    // Builds one text input with the value escaped, read-only when locked. For example,
    // input("dlzh", "x", true) gives `<input type="text" name="dlzh" value="x" readonly="readonly"
    // />`.
    auto input = [](const char* name, const std::string& value, bool locked) {
        return "<input type=\"text\" name=\"" + std::string(name) + "\" value=\"" +
               HtmlEscape(value) + "\"" + (locked ? " readonly=\"readonly\"" : "") + " />";
    };
    // The single payoutLocked flag chooses both the notice and whether all three payout fields are
    // read-only.
    if (c.payoutLocked) {
        body += "<p>提现帐号已锁定，修改请联系客服QQ：" + std::string(kSupportQq) + "</p>\n";
    } else {
        body += "<p>请填写提现帐号，设置后不能自行修改。</p>\n";
    }
    body += "<p>支付宝：" + input("dlmm", c.payoutAccount, c.payoutLocked) + "</p>\n<p>真实姓名：" +
            input("dlzh", c.payoutName, c.payoutLocked) + "</p>\n<p>邮箱：" +
            input("lxyx", c.payoutEmail, c.payoutLocked) + "</p>\n<h4>提现记录</h4>\n";
    // One div per withdrawal: date, five blanks, amount, one blank, state. No other div of the
    // page has this style, so the client's lazy record pattern never runs across two.
    for (const auto& w : c.withdrawals) {
        body += "<div style=\"margin-top:5px;\">" + HtmlEscape(w.date) +
                "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + HtmlEscape(w.amount) + "&nbsp;" +
                HtmlEscape(w.state) + "</div>\n";
    }
    // A record list with no entries gets a notice instead, so the section is never left empty.
    if (c.withdrawals.empty()) body += "<p>暂无提现记录。</p>\n";
    return Page("佣金提现 - 砚舟网盘", body);
}

std::string SettingsPage(const Account& account) {
    const AccountCentre& c = account.centre;
    // Each button caption follows the current state. The two public flags also get a state
    // paragraph (ids xdan4 and dan4), and their buttons offer the opposite action, "关闭" when the
    // flag is set.
    const std::string body =
        "<h3>网盘设置</h3>\n<p>" +
        SwitchButton("btn3qzsf", c.forcedFee ? "√开启了强制收费模式" : "×关闭了强制收费模式") +
        "</p>\n<p>" + SwitchButton("btn3", c.earning ? "√开启了网赚模式" : "×关闭了网赚模式") +
        "</p>\n<p>" + SwitchButton("qxbtn2", c.enhanced ? "切换到普通" : "切换到加强") +
        "</p>\n<p id=\"xdan4\">" + (c.namePublic ? "用户名公开：√" : "用户名公开：×") +
        "</p>\n<p>" + SwitchButton("xbtn2", c.namePublic ? "关闭" : "开启") +
        "</p>\n<p id=\"dan4\">" + (c.downloadsPublic ? "下载量公开：√" : "下载量公开：×") +
        "</p>\n<p>" + SwitchButton("btn2", c.downloadsPublic ? "关闭" : "开启") +
        "</p>\n<p>密码：<input type=\"text\" name=\"fwmm\" id=\"fwmm\" value=\"" +
        HtmlEscape(c.diskPassword) +
        "\" /></p>\n<p>公告：<textarea name=\"body\" id=\"body\" cols=\"60\" rows=\"10\">" +
        HtmlEscape(c.diskNotice) + "</textarea></p>";
    return Page("网盘设置 - 砚舟网盘", body);
}

// A null referrer gives the "无" line. The yq value is echoed, escaped, into the form action, so
// the post carries the same referral code back.
std::string ReferralSignUpPage(const Account* referrer, const std::string& yq) {
    const std::string who =
        referrer ? "<p>推荐人：" + HtmlEscape(referrer->name) + "</p>\n" : "<p>推荐人：无</p>\n";
    return Page("注册帐号 - 砚舟网盘",
                "<h3>注册砚舟网盘帐号</h3>\n" + who +
                    "<form method=\"post\" action=\"/zhuce.php?yq=" + HtmlEscape(yq) +
                    "\" accept-charset=\"UTF-8\">\n<p>帐号：<input name=\"zh\" /></p>\n"
                    "<p>密码：<input type=\"password\" name=\"mm\" /></p>\n"
                    "<p>确认密码：<input type=\"password\" name=\"cfmm\" /></p>\n"
                    "<p><input type=\"submit\" value=\"注册\" /></p>\n</form>");
}

// The prefix is chosen by `done`; the message is escaped in both cases.
std::string ReferralSignUpResult(bool done, const std::string& message) {
    return Page("注册帐号 - 砚舟网盘", std::string("<p>") + (done ? "注册成功！" : "注册失败：") +
                                           HtmlEscape(message) + "</p>");
}

// Takes no account data and returns the same fixed markup on every call.
std::string AnnouncementsPage() {
    // Between the two markers: a comment, a script over several lines, a style block, named and
    // numbered entities, and a lone "<" with no ">" after it, as real pages have.
    return Page(
        "网盘公告 - 砚舟网盘",
        "<div class=\"gg\">公告列表：</div>\n"
        "<!-- 公告按日期排列，最新的在前 -->\n<ul>\n"
        "<li>2024-06-01&nbsp;砚舟网盘客户端v2.1修正版发布。</li>\n"
        "<script type=\"text/javascript\">\n"
        "var shown = 0;\n"
        "if (shown < 3) { shown = shown + 1; }\n"
        "</script>\n"
        "<style type=\"text/css\">\n"
        ".gg li { color: #333; }\n"
        "</style>\n"
        "<li>2024-05-20&nbsp;&#12304;活动&#12305;分享文件即可获得现金回报，详情见帮助。</li>\n"
        "<li>2024-05-10&nbsp;提现规则：满1元自动结算 &amp; 每天下午5点前处理。</li>\n"
        "</ul>\n"
        "旧版客户端（版本 < 2.0）请尽快升级。\n"
        "<div title=\"关闭窗口\" style=\"float: left;cursor:pointer\" id=\"hcid1\">关闭窗口</div>");
}

}  // namespace yz::service
