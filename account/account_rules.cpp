/*
 * Turns the service's GBK account pages into view structs, and builds the form posts the panel
 * sends. These are pure functions with no state of their own. The loader uses the Read functions
 * on fetched pages, and the panel uses PlanSwitch and the Request/Message pairs. Page parsing
 * works by cutting text between a start marker and an end marker. Replies are judged only by
 * whether they contain a digit.
 */
#include "account/account_rules.h"

#include "core/account_config.h"
#include "net/encoding.h"
#include "net/form_body.h"
#include "net/regex_scan.h"
#include "net/text.h"

namespace yz {
namespace {

// Shared by the security, password, payout and disk-notice messages.
constexpr const char* kSuccess = "设置成功！";
constexpr const char* kFailure = "设置失败！";

// On GBK pages and replies: a match begins only at a character, never on a second byte.
bool Contains(const std::string& text, const std::string& what) { return FindText(text, what) > 0; }

// The refusal is left empty, so SendForm posts. For example, the security form goes to base +
// "/post/mb.php?pid=" + key.
FormRequest FormPost(const std::string& base, const char* path, const std::string& key,
                     const std::string& gbkBody) {
    return {{}, base + path + key, GbkToUtf8(gbkBody)};
}

}  // namespace

StatisticsView ReadStatistics(const std::string& page) {
    StatisticsView view;
    // The VIP line depends only on whether the no-VIP marker appears anywhere in the page.
    view.vip = Contains(page, Gbk(kNoVipMarker))
                   ? Gbk("VIP身份：×未开通")
                   : Gbk("VIP身份：√已永久开通！专属客服QQ：") + Gbk(kSupportQq);
    // Three cases: without the earning-mode phrase, it is off. With it and the switch-to-general
    // text, it is the enhanced mode. Otherwise, it is the general mode.
    if (!Contains(page, Gbk("当前开启了网赚模式"))) {
        view.earningMode = Gbk("网赚模式：关闭一切网赚，文件下载纯净无广告！");
        view.rewardPlan = Gbk("分享回报计划：1000IP=0元，下线提成95%+推广总额6%。");
    } else if (Contains(page, Gbk("网赚模式→切换到一般"))) {
        view.earningMode = Gbk("网赚模式：已开启网赚模式，当前为加强版模式，收入较高，设置合理！");
        view.rewardPlan = Gbk("分享回报计划：1000IP=100元（移动端30元），下线提成95%+推广总额6%。");
    } else {
        view.earningMode = Gbk("网赚模式：已开启网赚模式，当前为一般网赚模式，广告一般，收入低！");
        view.rewardPlan = Gbk("分享回报计划：1000IP=30元，下线提成95%+推广总额6%。");
    }
    const std::string period = Gbk("。");
    // Each figure is cut up to the next "。", and that period is added back after it.
    view.totals = Gbk("总IP数量：") + TextBetween(page, Gbk("总IP数量："), period) + period +
                  Gbk("总下载量：") + TextBetween(page, Gbk("总下载量："), period) + period +
                  Gbk("可提现收入：") + TextBetween(page, Gbk("可提现收入："), period) + period;
    view.today = Gbk("今天的数据：") + TextBetween(page, Gbk("<br />IP数量"), period) +
                 Gbk("。下载量：") + TextBetween(page, Gbk("。下载量："), Gbk("次")) + Gbk("次。");
    const std::string invitations = TextBetween(page, Gbk("总邀请数量："), Gbk("，"));
    // Any "<br />" left inside the referral IP text is removed.
    const std::string referralIps =
        ReplaceText(TextBetween(page, Gbk("人，总IP数量："), Gbk("。<br />")), "<br />", "");
    view.referrals = Gbk("下线提成数据：") + invitations + Gbk("。，总IP数量：") + referralIps;
    return view;
}

SecurityView ReadSecurity(const std::string& page, const std::string& questionStart) {
    SecurityView view;
    // Only the warning text decides. Any other page counts as set and locked.
    if (Contains(page, Gbk("还没有设置，危险！"))) {
        view.status = Gbk("密保状态：还没有设置，危险！");
        return view;
    }
    view.status = Gbk("密保状态：已设置！");
    view.locked = true;
    // The question runs from the stored marker to the next double quote.
    view.question = TextBetween(page, questionStart, "\"");
    return view;
}

std::vector<std::string> ReadWithdrawRecords(const std::string& page, const std::string& pattern) {
    std::vector<std::string> records;
    for (const std::string& match : AllMatches(page, pattern)) {
        // Each match has &nbsp; turned into spaces, then keeps only the text between its first ">"
        // and the following "<".
        records.push_back(TextBetween(ReplaceText(match, "&nbsp;", " "), ">", "<"));
    }
    return records;
}

PayoutView ReadPayout(const std::string& page, const PayoutMarkers& markers) {
    PayoutView view;
    view.withdrawn =
        Gbk("已提现佣金：") + TextBetween(page, Gbk("已提现佣金："), "<br />") + Gbk("。");
    // An unlocked page yields only the withdrawn line. Account, holder, email and records stay
    // empty.
    if (!Contains(page, Gbk("已锁定"))) return view;
    view.locked = true;
    view.account = TextBetween(page, markers.accountStart, "\"");
    view.holder = TextBetween(page, markers.holderStart, "\"");
    view.email = TextBetween(page, markers.emailStart, "\"");
    view.records = ReadWithdrawRecords(page, markers.recordPattern);
    return view;
}

// Entry k ends cut k. 编辑框24 ends at a double quote, while every other entry ends at "<".
const std::array<SettingsCut, kSettingsCutCount> kSettingsCuts = {{
    {"按钮19", "<"},
    {"按钮11", "<"},
    {"按钮12", "<"},
    {"标签30", "<"},
    {"按钮13", "<"},
    {"标签31", "<"},
    {"按钮14", "<"},
    {"编辑框24", "\""},
    {"编辑框25", "<"},
}};

std::array<std::string, kSettingsCutCount> ReadSettings(
    const std::string& page, const std::array<std::string, kSettingsCutCount>& startMarkers) {
    std::array<std::string, kSettingsCutCount> pieces;
    for (int k = 0; k < kSettingsCutCount; ++k) {
        pieces[k] = TextBetween(page, startMarkers[k], kSettingsCuts[k].end);
    }
    return pieces;
}

// The row order must match AccountControls::switchButtons. Row 4 (按钮19) swaps its values to "0"
// and "1", where the other rows have "1" and "0".
const std::array<SwitchRow, 5> kSwitchRows = {{
    {"按钮11", "×关闭了网赚模式", "1", "0", "/post/sz1.php?pid=", "btn3=", "√开启了网赚模式",
     "×关闭了网赚模式", nullptr, nullptr, nullptr},
    {"按钮12", "切换到加强", "1", "0", "/post/sz3.php?pid=", "btn2=", "切换到普通", "切换到加强",
     nullptr, nullptr, nullptr},
    {"按钮13", "关闭", "1", "0", "/post/sz2.php?pid=", "btn2=", "开启", "关闭", "标签30",
     "用户名公开：×", "用户名公开：√"},
    {"按钮14", "关闭", "1", "0", "/post/sz.php?pid=", "btn2=", "开启", "关闭", "标签31",
     "下载量公开：×", "下载量公开：√"},
    {"按钮19", "×关闭了强制收费模式", "0", "1", "/post/sz8.php?pid=", "btnxa2=",
     "×关闭了强制收费模式", "√开启了强制收费模式", nullptr, nullptr, nullptr},
}};

SwitchStep PlanSwitch(const SwitchRow& row, const std::string& captionUtf8, const std::string& base,
                      const std::string& accountKey) {
    // A plain substring test on the caption. For row 0, a caption holding "×关闭了网赚模式" yields
    // valueIfPresent.
    const std::string value = captionUtf8.find(row.testText) != std::string::npos
                                  ? row.valueIfPresent
                                  : row.valueIfAbsent;
    // Only "1" selects the After1 caption and label. Every other value selects After0.
    const bool one = value == "1";
    SwitchStep step;
    step.address = base + row.path + accountKey;
    step.body = std::string(row.field) + value;
    step.caption = one ? row.captionAfter1 : row.captionAfter0;
    // Rows with a null label, rows 0, 1 and 4, leave step.label empty, and ToggleSwitch then skips
    // the label.
    if (row.label) step.label = one ? row.labelAfter1 : row.labelAfter0;
    return step;
}

// The two page-4 forms test their boxes before they post: the service keeps an empty security
// question for good and would take an empty password.
FormRequest SecurityQuestionRequest(const std::string& base, const std::string& key,
                                    const std::string& question, const std::string& answer) {
    // A refusal carries the message with an empty address and body.
    if (question.empty() || answer.empty()) return {"帐号或问题不能为空！", {}, {}};
    return FormPost(base, "/post/mb.php?pid=", key,
                    ComposeForm({{"dan", question}, {"wenti", answer}}));
}

std::string SecurityQuestionMessage(const std::string& reply) {
    // Any "2" in the reply counts as success.
    return Contains(reply, "2") ? kSuccess : kFailure;
}

FormRequest PasswordRequest(const std::string& base, const std::string& key,
                            const std::string& repeated, const std::string& newPassword) {
    if (repeated.empty() || newPassword.empty()) return {"密码不能为空！", {}, {}};
    return FormPost(base, "/post/xgmm.php?pid=", key,
                    ComposeForm({{"cxdan", repeated}, {"cxwenti", newPassword}}));
}

std::string PasswordMessage(const std::string& reply) {
    return Contains(reply, "2") ? kSuccess : kFailure;
}

FormRequest PayoutRequest(const std::string& base, const std::string& key,
                          const std::string& account, const std::string& repeated,
                          const std::string& holder, const std::string& email) {
    // The boxes are checked in order, and the first empty one refuses.
    for (const std::string* box : {&account, &repeated, &holder, &email}) {
        if (box->empty()) return {"表单填写不完整！", {}, {}};
    }
    // Once the two accounts match, the account value is sent in both zfbzh and cfzfbzh.
    if (account != repeated) return {"支付宝二次确认不重复！", {}, {}};
    return FormPost(
        base, "/post/tx.php?pid=", key,
        ComposeForm(
            {{"zfbzh", account}, {"cfzfbzh", account}, {"zfbxm", holder}, {"zfbyx", email}}));
}

std::string PayoutMessage(const std::string& reply) {
    // "3" is tested before "2", so a reply holding both counts as success. A reply with neither
    // gives an empty string, and nothing is shown.
    if (Contains(reply, "3")) return kSuccess;
    if (Contains(reply, "2")) return "已设置了支付宝，不能再设置！";
    return {};
}

FormRequest DiskNoticeRequest(const std::string& base, const std::string& key,
                              const std::string& notice, const std::string& password) {
    // No empty check: an empty notice or password is posted as it is.
    return FormPost(base, "/post/cz1.php?pid=", key,
                    ComposeForm({{"body", notice}, {"fwmm", password}}));
}

std::string DiskNoticeMessage(const std::string& reply) {
    // Success here is any "1" in the reply.
    return Contains(reply, "1") ? kSuccess : kFailure;
}

std::string PayoutInstructions() {
    const std::string lines[] = {
        "提现佣金到支付宝账户：",
        "到帐日期：每天下午5点之前处理申请的结算，请认准核对账号信息。",
        "为保证安全，提现账号一经设置，修改需联系客服人员。",
        "系统全面升级，每天满1元自动结算，无需手动提现，但必须填写下面表单。",
        std::string("财务咨询客服QQ：") + kSupportQq,
        "提现说明：",
        "1，如果到账24小时内不及时，请联系客服人员处理，老会员直接支付宝发消息。",
        "2，如果显示已处理，却没有到账，请马上联系客服处理，一般情况下，只有在成功转账后才会显示该"
        "结果。",
        "3，真实名字最好简单一些，GBK编码对一些特殊字符无法识别，这将导致你无法提现，如果真实名字过"
        "于特殊，可用拼音。",
    };
    // Lines are joined with CRLF and no trailing break. The literals are UTF-8, which is why the
    // panel uses fromStdString.
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace yz
