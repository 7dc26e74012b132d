// The account pages' rules without the window: what the pages' cuts give at their edges, the
// switch table, the forms' refusals and bodies, and the records list under concurrent loads.
#include "account/account_rules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "account/withdraw_records.h"
#include "core/text_stores.h"
#include "net/encoding.h"

namespace yz::test {
namespace {

// On an empty page the VIP and earning-mode captions are still the fixed texts and the totals keep
// their labels with nothing between them. The security form reads as locked when handed the "dan"
// value marker, while the payout form with no marker does not.
TEST(AccountRules, EmptyPageShowsActiveVipClosedEarningAndLocksSecurity) {
    const StatisticsView s = ReadStatistics("");
    EXPECT_EQ(s.vip, Gbk("VIP身份：√已永久开通！专属客服QQ：3200158866"));
    EXPECT_EQ(s.earningMode, Gbk("网赚模式：关闭一切网赚，文件下载纯净无广告！"));
    EXPECT_EQ(s.totals, Gbk("总IP数量：。总下载量：。可提现收入：。"));
    EXPECT_TRUE(ReadSecurity("", Gbk("id=\"dan\" value=\"")).locked);
    EXPECT_FALSE(ReadPayout("", {}).locked);
}

// The marker counts only when it starts on a character boundary of the double-byte text: the
// straddling bytes hold all six marker bytes from offset 1, yet are not read as locked.
TEST(AccountRules, MarkersAreFoundOnlyAtCharacters) {
    // "已锁定" is D2D1 CBF8 B6A8 in GBK; here its bytes stand one byte into other characters
    // (B0D2 D1CB F8B6 A8A1), which is not the marker.
    const std::string straddling = "\xB0\xD2\xD1\xCB\xF8\xB6\xA8\xA1";
    ASSERT_EQ(Gbk("已锁定"), "\xD2\xD1\xCB\xF8\xB6\xA8");
    EXPECT_FALSE(ReadPayout(straddling, {}).locked);
    EXPECT_TRUE(ReadPayout(Gbk("帐户已锁定"), {}).locked);
}

// The IP count split by a break tag, "12<br />345", is expected back joined as "12345", and the
// referral line keeps the page's "4。" with its full stop.
TEST(AccountRules, ReferralIpsJoinAcrossLineBreakTags) {
    const StatisticsView s =
        ReadStatistics(Gbk("总邀请数量：4，有效下线4人，总IP数量：12<br />345。<br />"));
    EXPECT_EQ(s.referrals, Gbk("下线提成数据：4。，总IP数量：12345"));
}

// Each of the five &nbsp; becomes one blank, so the date and amount are five spaces apart. The
// second line starts with an inner tag, and the text before that tag is empty, so it yields "".
TEST(AccountRules, WithdrawalLinesKeepEveryBlankAndTheTextBeforeAnInnerTag) {
    TextStores stores;
    const std::string pattern = stores.Text(TextStore::WithdrawRecordPattern);
    const std::string page =
        Gbk("<div style=\"margin-top:5px;\">2024-03-05&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;100.00元&nbsp;"
            "已到账</div>\n<div style=\"margin-top:5px;\"><b>x</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
            "1&nbsp;2</div>");
    EXPECT_EQ(ReadWithdrawRecords(page, pattern),
              (std::vector<std::string>{Gbk("2024-03-05     100.00元 已到账"), ""}));
}

// Each case gives a row of kSwitchRows, the caption now shown, and the expected body, new caption
// and label. "获取中" is handled like the second caption of its row. Row 4 runs the other way:
// leaving the closed caption posts 0.
TEST(AccountRules, SwitchesPostTheirTableRows) {
    const struct {
        int row;
        const char* caption;
        const char* body;
        const char* shown;
        const char* label;
    } cases[] = {
        {0, "×关闭了网赚模式", "btn3=1", "√开启了网赚模式", ""},
        {0, "获取中", "btn3=0", "×关闭了网赚模式", ""},
        {1, "请切换到加强版", "btn2=1", "切换到普通", ""},
        {1, "切换到普通", "btn2=0", "切换到加强", ""},
        {2, "关闭", "btn2=1", "开启", "用户名公开：×"},
        {2, "获取中", "btn2=0", "关闭", "用户名公开：√"},
        {3, "关闭", "btn2=1", "开启", "下载量公开：×"},
        {3, "开启", "btn2=0", "关闭", "下载量公开：√"},
        {4, "×关闭了强制收费模式", "btnxa2=0", "√开启了强制收费模式", ""},
        {4, "√开启了强制收费模式", "btnxa2=1", "×关闭了强制收费模式", ""},
    };
    // Indexed by row, so row 1 posts to sz3 and row 2 to sz2; the table order does not follow the
    // file numbers.
    const char* paths[] = {"/post/sz1.php?pid=", "/post/sz3.php?pid=", "/post/sz2.php?pid=",
                           "/post/sz.php?pid=", "/post/sz8.php?pid="};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The expected address is the base, the row's path and the key joined with no separator.
        const SwitchStep step = PlanSwitch(kSwitchRows[c.row], c.caption, "http://h", "KEY");
        EXPECT_EQ(step.address, std::string("http://h") + paths[c.row] + "KEY");
        EXPECT_EQ(step.body, c.body);
        EXPECT_EQ(step.caption, c.shown);
        EXPECT_EQ(step.label, c.label);
    }
}

// Each refusal comes before any body is built. Bodies carry GBK-typed values back as UTF-8 with no
// escaping, so the question "问&题=" gives "dan=问&题=&wenti=答".
TEST(AccountRules, FormsRefuseEmptyOrDifferingBoxesAndSendTypedValuesAsUtf8) {
    const std::string q = Gbk("问&题=");
    EXPECT_EQ(SecurityQuestionRequest("b", "k", "", "x").refusal, "帐号或问题不能为空！");
    EXPECT_EQ(SecurityQuestionRequest("b", "k", "x", "").refusal, "帐号或问题不能为空！");
    const FormRequest question = SecurityQuestionRequest("b", "k", q, Gbk("答"));
    EXPECT_EQ(question.refusal, "");
    EXPECT_EQ(question.address, "b/post/mb.php?pid=k");
    EXPECT_EQ(question.body, "dan=问&题=&wenti=答");
    EXPECT_EQ(PasswordRequest("b", "k", "", "x").refusal, "密码不能为空！");
    EXPECT_EQ(PasswordRequest("b", "k", "r", "n").body, "cxdan=r&cxwenti=n");
    EXPECT_EQ(PayoutRequest("b", "k", "a", "a", "", "e").refusal, "表单填写不完整！");
    // A trailing blank in the confirmation box already counts as a difference.
    EXPECT_EQ(PayoutRequest("b", "k", "a", "a ", "h", "e").refusal, "支付宝二次确认不重复！");
    EXPECT_EQ(PayoutRequest("b", "k", "a", "a", Gbk("李"), "e").body,
              "zfbzh=a&cfzfbzh=a&zfbxm=李&zfbyx=e");
    // Empty notice fields are not refused; they give empty values.
    EXPECT_EQ(DiskNoticeRequest("b", "k", "", "").body, "body=&fwmm=");
    EXPECT_EQ(PayoutMessage("32"), "设置成功！");
    EXPECT_EQ(PayoutMessage("2"), "已设置了支付宝，不能再设置！");
    // Answer codes other than the two known ones give no message.
    EXPECT_EQ(PayoutMessage("0"), "");
    EXPECT_EQ(DiskNoticeMessage(""), "设置失败！");
}

// Empty() hands out a load ticket and Fill accepts only the latest one, so the first ticket is
// refused once the second exists.
TEST(WithdrawRecordsList, AlwaysHoldsOneLoadsRecordsWhole) {
    WithdrawRecords records;
    const std::uint64_t first = records.Empty();
    const std::uint64_t second = records.Empty();
    EXPECT_FALSE(records.Fill(first, {"old"}));
    EXPECT_TRUE(records.Fill(second, {"a", "b"}));
    EXPECT_EQ(records.Snapshot(), (std::vector<std::string>{"a", "b"}));

    // Loads on many threads, readers beside them: a reader sees nothing or one whole set.
    const std::vector<std::string> set = {"r1", "r2", "r3"};
    std::atomic<bool> bad{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Each writer takes a fresh ticket and fills at once; a newer ticket from another
            // thread can make its fill be refused.
            for (int k = 0; k < 2000; ++k) records.Fill(records.Empty(), set);
        });
    }
    threads.emplace_back([&] {
        for (int k = 0; k < 4000; ++k) {
            const auto seen = records.Snapshot();
            // A partial or mixed set in any snapshot marks the run as bad.
            if (!seen.empty() && seen != set) bad = true;
        }
    });
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(bad);
}

}  // namespace
}  // namespace yz::test
