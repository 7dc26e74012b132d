#pragma once
// What the account pages read and post, without Qt: the page addresses, the pieces cut from the
// service's pages, the switch table and the four forms' bodies and messages. Page texts and the
// texts that go into or come out of controls are GBK; messages are UTF-8 display texts.
#include <array>
#include <string>
#include <vector>

namespace yz {

// Pages of the tab control 选择夹1.
enum AccountPage : int {
    kFilesPage = 1,
    kStatisticsPage = 2,
    kReferralPage = 3,
    kSecurityPage = 4,
    kPayoutPage = 5,
    kSettingsPage = 6,
    kAnnouncementsPage = 7,
};

inline constexpr const char* kStatisticsPath = "/get/cs1.php?pid=";
inline constexpr const char* kSecurityPath = "/get/aq.php?pid=";
inline constexpr const char* kPayoutPath = "/get/tx.php?pid=";
inline constexpr const char* kSettingsPath = "/get/sz.php?pid=";
inline constexpr const char* kAnnouncementsPath = "/guanli.php";
// The statistics page is saved under this name for the browser box.
inline constexpr const char* kStatisticsFileName = "1.htm";

// The labels 标签11 to 标签16 for a statistics page.
struct StatisticsView {
    std::string vip;          // 标签11
    std::string earningMode;  // 标签12
    std::string rewardPlan;   // 标签13
    std::string totals;       // 标签14
    std::string today;        // 标签15
    std::string referrals;    // 标签16
};
StatisticsView ReadStatistics(const std::string& page);

// Page "帐号安全": the status label, and once a question is set, the question (编辑框6).
struct SecurityView {
    std::string status;  // 标签21
    bool locked = false;
    std::string question;
};
SecurityView ReadSecurity(const std::string& page, const std::string& questionStart);

// Page "佣金提现": the withdrawn amount and, once the payout account is locked, its boxes and
// the withdrawal records.
struct PayoutMarkers {
    std::string accountStart;   // 编辑框14
    std::string holderStart;    // 编辑框15
    std::string emailStart;     // 编辑框16
    std::string recordPattern;  // 编辑框17
};
struct PayoutView {
    std::string withdrawn;  // 标签28
    bool locked = false;
    std::string account;  // 编辑框10 and 编辑框11
    std::string holder;   // 编辑框12
    std::string email;    // 编辑框13
    std::vector<std::string> records;
};
PayoutView ReadPayout(const std::string& page, const PayoutMarkers& markers);
// Each match of the record pattern with every "&nbsp;" made one blank, then the text between
// its first ">" and the next "<".
std::vector<std::string> ReadWithdrawRecords(const std::string& page, const std::string& pattern);

// Page "网盘设置": nine cuts, in this order, each from its start marker to its end marker.
inline constexpr int kSettingsCutCount = 9;
struct SettingsCut {
    const char* control;  // where the piece goes
    const char* end;
};
// 按钮19, 按钮11, 按钮12, 标签30, 按钮13, 标签31, 按钮14, 编辑框24, 编辑框25.
extern const std::array<SettingsCut, kSettingsCutCount> kSettingsCuts;
std::array<std::string, kSettingsCutCount> ReadSettings(
    const std::string& page, const std::array<std::string, kSettingsCutCount>& startMarkers);

// The five switches of page "网盘设置": one row each.
struct SwitchRow {
    const char* button;  // form name
    const char* testText;
    const char* valueIfPresent;
    const char* valueIfAbsent;
    const char* path;
    const char* field;
    const char* captionAfter1;
    const char* captionAfter0;
    const char* label;  // the label set beside the button, or nullptr
    const char* labelAfter1;
    const char* labelAfter0;
};
// 按钮11, 按钮12, 按钮13, 按钮14, 按钮19 (UTF-8 texts).
extern const std::array<SwitchRow, 5> kSwitchRows;

struct SwitchStep {
    std::string address;
    std::string body;     // ASCII
    std::string caption;  // UTF-8, shown after the post
    std::string label;    // UTF-8, empty for a switch without a label
};
SwitchStep PlanSwitch(const SwitchRow& row, const std::string& captionUtf8, const std::string& base,
                      const std::string& accountKey);

// A form to post: the address and the UTF-8 body, or a refusal (UTF-8 message, nothing sent).
struct FormRequest {
    std::string refusal;
    std::string address;
    std::string body;
};
// Values are GBK, as typed.
FormRequest SecurityQuestionRequest(const std::string& base, const std::string& key,
                                    const std::string& question, const std::string& answer);
std::string SecurityQuestionMessage(const std::string& reply);
FormRequest PasswordRequest(const std::string& base, const std::string& key,
                            const std::string& repeated, const std::string& newPassword);
std::string PasswordMessage(const std::string& reply);
FormRequest PayoutRequest(const std::string& base, const std::string& key,
                          const std::string& account, const std::string& repeated,
                          const std::string& holder, const std::string& email);
// Empty when nothing is to be shown.
std::string PayoutMessage(const std::string& reply);
FormRequest DiskNoticeRequest(const std::string& base, const std::string& key,
                              const std::string& notice, const std::string& password);
std::string DiskNoticeMessage(const std::string& reply);

// 编辑框9, the payout instructions (UTF-8, lines joined by CR LF).
std::string PayoutInstructions();

}  // namespace yz
