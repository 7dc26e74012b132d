// The account centre pages through the client's own cuts and markers, and the switch and form
// scripts changing what those pages show.
#include <gmock/gmock.h>

#include "net/encoding.h"
#include "net/regex_scan.h"
#include "net/text.h"
#include "net/web_request.h"
#include "service/account_constants.h"
#include "tests/service/service_fixture.h"

namespace yz::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The client's marker texts and patterns (its hidden stores), written here once more.
constexpr const char* kQuestionMarker = "id=\"dan\" value=\"";
// The lazy .*? keeps each match to a single record div, and the run of five &nbsp; plus the later
// single one are what the payout test turns into the spaces between a record's fields.
constexpr const char* kRecordPattern =
    "<div style=\"margin-top:5px;\">.*?&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;.*?&nbsp;.*?</div>";

// Each test signs in first, and every path passed to the helpers ends in "pid=" so that the stored
// key becomes that parameter's value.
class AccountCentreTest : public ServiceTest {
  protected:
    // Signing in again replaces the key, so later requests act for the newest account; a failed
    // ASSERT here leaves only this helper, not the calling test.
    void SignInAs(const std::string& name, const std::string& password) {
        m_key = SignIn(name, password).second;
        ASSERT_FALSE(m_key.empty());
    }
    // A "/get/" page as the client reads it: UTF-8 on the wire, cut as GBK.
    std::string GetPage(const std::string& path) { return Utf8ToGbk(Get(path + m_key)); }
    // A cut, shown as UTF-8 so that failures read well.
    std::string Cut(const std::string& page, const std::string& start, const std::string& end) {
        // The markers are converted to GBK to match the GBK page, and the cut is converted back so
        // it compares with the UTF-8 literals below.
        return GbkToUtf8(TextBetween(page, Gbk(start), Gbk(end)));
    }
    // Posts a form as the client does: the whole body as UTF-8.
    std::string PostForm(const std::string& path, const std::string& utf8Body) {
        // The body goes out as given, with no GBK conversion, no URL encoding and no content-type
        // header.
        return Post(path + m_key, utf8Body);
    }

    // The second token of the sign-in reply, and empty until SignInAs succeeds.
    std::string m_key;
};

TEST_F(AccountCentreTest, StatisticsPageGivesEveryFigureTheClientCuts) {
    // vip means the page lacks the no-VIP marker, and todayIp keeps a leading space because its
    // start marker ends just before that space.
    struct Case {
        std::string name, password;
        bool vip, earning, enhanced;
        std::string ip, income, todayIp, todayDownloads, invites, referralIp;
    };
    // The second account's password is posted as GBK bytes while its name stays UTF-8, and the
    // last account has every figure at zero.
    const std::vector<Case> cases{
        {"demo", "demo123", false, true, true, "12876", "38.62元", " 214", "37", "4", "1530"},
        {"砚舟用户", Gbk("砚舟密码"), true, true, false, "503211", "1024.50元", " 3890", "612",
         "27", "88120"},
        {"empty", "empty123", false, false, false, "0", "0.00元", " 0", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignInAs(c.name, c.password);
        const std::string page = GetPage("/get/cs1.php?pid=");
        // Both sides are bools, so a VIP account must lack the marker and a non-VIP account must
        // show it.
        EXPECT_EQ(page.find(Gbk(service::kNoVipMarker)) == std::string::npos, c.vip);
        EXPECT_EQ(page.find(Gbk("当前开启了网赚模式")) != std::string::npos, c.earning);
        EXPECT_EQ(page.find(Gbk("网赚模式→切换到一般")) != std::string::npos, c.enhanced);
        EXPECT_EQ(Cut(page, "总IP数量：", "。"), c.ip);
        EXPECT_EQ(Cut(page, "可提现收入：", "。"), c.income);
        EXPECT_EQ(Cut(page, "<br />IP数量", "。"), c.todayIp);
        EXPECT_EQ(Cut(page, "。下载量：", "次"), c.todayDownloads);
        EXPECT_EQ(Cut(page, "总邀请数量：", "，"), c.invites);
        EXPECT_EQ(Cut(page, "人，总IP数量：", "。<br />"), c.referralIp);
    }
}

TEST_F(AccountCentreTest, TotalDownloadsCountRealDownloads) {
    SignInAs("砚舟用户", Gbk("砚舟密码"));
    // LeadingInteger reads the count before its unit, so a cut of "37次" gives 37.
    const int before = LeadingInteger(Cut(GetPage("/get/cs1.php?pid="), "总下载量：", "。"));
    EXPECT_GT(before, 0);
    Get("/up/501_x");
    Get("/up/601_x");
    // Each of the two /up/ requests must add one, so a count of 10 before is expected to read 12
    // after.
    EXPECT_EQ(LeadingInteger(Cut(GetPage("/get/cs1.php?pid="), "总下载量：", "。")), before + 2);
}

TEST_F(AccountCentreTest, SecurityQuestionIsSetOnceAndShownByItsMarker) {
    SignInAs("砚舟用户", Gbk("砚舟密码"));
    std::string page = GetPage("/get/aq.php?pid=");
    EXPECT_EQ(page.find(Gbk("还没有设置，危险！")), std::string::npos);
    // The value attribute is cut up to its closing quote.
    EXPECT_EQ(Cut(page, kQuestionMarker, "\""), "我的小学叫什么名字？");

    SignInAs("demo", "demo123");
    EXPECT_THAT(GetPage("/get/aq.php?pid="), HasSubstr(Gbk("还没有设置，危险！")));
    struct Case {
        std::string body;
        bool set;
    };
    // Empty answers and empty questions are refused, and the quoted question checks that quotes
    // are escaped when shown.
    const std::vector<Case> cases{
        {"dan=&wenti=答案", false},
        {"dan=问题&wenti=", false},
        {"dan=宠物叫\"小黑\"？&wenti=旺财", true},
        {"dan=另一个问题&wenti=别的", false},  // set once, never changed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Success is read only as a '2' anywhere in the reply.
        EXPECT_EQ(PostForm("/post/mb.php?pid=", c.body).find('2') != std::string::npos, c.set);
    }
    page = GetPage("/get/aq.php?pid=");
    EXPECT_EQ(page.find(Gbk("还没有设置，危险！")), std::string::npos);
    // The quotes are written as entities, so the cut ends at the value's own end.
    EXPECT_EQ(Cut(page, kQuestionMarker, "\""), "宠物叫&quot;小黑&quot;？");
}

TEST_F(AccountCentreTest, ChangedPasswordWorksAtTheNextSignIn) {
    SignInAs("demo", "demo123");
    const std::vector<std::string> refused{
        "cxdan=&cxwenti=",
        "cxdan=新密码1&cxwenti=新密码2",  // the repetition differs
        "cxdan=新密码😀&cxwenti=新密码😀",  // GBK cannot hold it: no sign-in could match
    };
    for (const auto& body : refused) {
        SCOPED_TRACE(body);
        // A refused change replies without any '2'.
        EXPECT_EQ(PostForm("/post/xgmm.php?pid=", body).find('2'), std::string::npos);
    }
    // The refused changes left the old password in place.
    SignInAs("demo", "demo123");
    EXPECT_THAT(PostForm("/post/xgmm.php?pid=", "cxdan=新密码&cxwenti=新密码"), HasSubstr("2"));
    // SignIn returns an empty pair when the reply has fewer than two tokens, so an empty key means
    // the old password stopped working.
    EXPECT_TRUE(SignIn("demo", "demo123").second.empty());
    // The new password was posted as UTF-8 but signs in as GBK bytes, which is the form the client
    // sends.
    EXPECT_FALSE(SignIn("demo", Gbk("新密码")).second.empty());
}

TEST_F(AccountCentreTest, PayoutAccountLocksOnceSetAndShowsItsRecords) {
    SignInAs("demo", "demo123");
    EXPECT_THAT(GetPage("/get/tx.php?pid="), Not(HasSubstr(Gbk("已锁定"))));
    struct Case {
        std::string body;
        std::string reply;
    };
    // "0" answers an empty or mismatched repeat, "3" the first valid account, and "2" any try
    // after the account is locked.
    const std::vector<Case> cases{
        {"zfbzh=&cfzfbzh=&zfbxm=张三&zfbyx=a@b.c", "0"},
        {"zfbzh=13800000000&cfzfbzh=13800000001&zfbxm=张三&zfbyx=a@b.c", "0"},
        {"zfbzh=13800000000&cfzfbzh=13800000000&zfbxm=张三&zfbyx=a@b.c", "3"},
        {"zfbzh=13900000000&cfzfbzh=13900000000&zfbxm=李四&zfbyx=d@e.f", "2"},  // locked now
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(PostForm("/post/tx.php?pid=", c.body), c.reply);
    }
    std::string page = GetPage("/get/tx.php?pid=");
    EXPECT_THAT(page, HasSubstr(Gbk("已锁定")));
    // The locked page shows the first stored values under field names that differ from the posted
    // ones, and the second try's values do not appear.
    EXPECT_EQ(Cut(page, "name=\"dlmm\" value=\"", "\""), "13800000000");
    EXPECT_EQ(Cut(page, "name=\"dlzh\" value=\"", "\""), "张三");
    EXPECT_EQ(Cut(page, "name=\"lxyx\" value=\"", "\""), "a@b.c");
    EXPECT_EQ(Cut(page, "已提现佣金：", "<br />"), "0.00元");
    EXPECT_TRUE(AllMatches(page, kRecordPattern).empty());

    // The seeded account: three withdrawal lines as the client turns them into records.
    SignInAs("砚舟用户", Gbk("砚舟密码"));
    page = GetPage("/get/tx.php?pid=");
    // The seeded records add up to this total: 100 + 150 + 100 = 350.
    EXPECT_EQ(Cut(page, "已提现佣金：", "<br />"), "350.00元");
    std::vector<std::string> records;
    for (const auto& match : AllMatches(page, kRecordPattern)) {
        // Each &nbsp; becomes a space, and the text between the div's first '>' and the next '<'
        // is the record's text.
        records.push_back(GbkToUtf8(TextBetween(ReplaceText(match, "&nbsp;", " "), ">", "<")));
    }
    EXPECT_THAT(records, testing::ElementsAre("2024-03-05     100.00元 已到账",
                                              "2024-04-05     150.00元 已到账",
                                              "2024-05-05     100.00元 处理中"));
}

TEST_F(AccountCentreTest, SwitchesChangeTheCaptionsTheSettingsPageGives) {
    SignInAs("demo", "demo123");
    struct Case {
        std::string script, body;
        std::string marker, caption;  // the cut after the marker, up to "<"
    };
    // The cases run in order against one account whose switches persist between cases, because
    // state is reset only in SetUp, so each caption depends on the posts before it.
    const std::vector<Case> cases{
        {"/post/sz1.php?pid=", "btn3=0", "id=\"btn3\" style=\"width:325px;\">", "×关闭了网赚模式"},
        {"/post/sz1.php?pid=", "btn3=1", "id=\"btn3\" style=\"width:325px;\">", "√开启了网赚模式"},
        {"/post/sz3.php?pid=", "btn2=0", "id=\"qxbtn2\" style=\"width:325px;\">", "切换到加强"},
        {"/post/sz3.php?pid=", "btn2=1", "id=\"qxbtn2\" style=\"width:325px;\">", "切换到普通"},
        {"/post/sz2.php?pid=", "btn2=1", "id=\"xbtn2\" style=\"width:325px;\">", "开启"},
        {"/post/sz2.php?pid=", "btn2=1", "<p id=\"xdan4\">", "用户名公开：×"},
        {"/post/sz2.php?pid=", "btn2=0", "<p id=\"xdan4\">", "用户名公开：√"},
        {"/post/sz.php?pid=", "btn2=1", "id=\"btn2\" style=\"width:325px;\">", "开启"},
        {"/post/sz.php?pid=", "btn2=1", "<p id=\"dan4\">", "下载量公开：×"},
        {"/post/sz.php?pid=", "btn2=0", "id=\"btn2\" style=\"width:325px;\">", "关闭"},
        {"/post/sz8.php?pid=", "btnxa2=0", "id=\"btn3qzsf\" style=\"width:325px;\">",
         "√开启了强制收费模式"},
        {"/post/sz8.php?pid=", "btnxa2=1", "id=\"btn3qzsf\" style=\"width:325px;\">",
         "×关闭了强制收费模式"},
        // Values other than 0 and 1 change nothing.
        {"/post/sz8.php?pid=", "btnxa2=2", "id=\"btn3qzsf\" style=\"width:325px;\">",
         "×关闭了强制收费模式"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + c.body);
        const std::string reply = PostForm(c.script, c.body);
        // Only a body ending in '2' expects "0", and every other body expects "1".
        EXPECT_EQ(reply, c.body.back() == '2' ? "0" : "1");
        EXPECT_EQ(Cut(GetPage("/get/sz.php?pid="), c.marker, "<"), c.caption);
    }
    // Page 2 reads the same state.
    PostForm("/post/sz1.php?pid=", "btn3=0");
    EXPECT_THAT(GetPage("/get/cs1.php?pid="), Not(HasSubstr(Gbk("当前开启了网赚模式"))));
    // Another account's settings stay as they were; a wrong key changes nothing.
    EXPECT_EQ(Post("/post/sz1.php?pid=nokey", "btn3=1"), "0");
    SignInAs("砚舟用户", Gbk("砚舟密码"));
    // The other account's charge mode stays on, even though demo's was switched off above.
    EXPECT_EQ(Cut(GetPage("/get/sz.php?pid="), "id=\"btn3qzsf\" style=\"width:325px;\">", "<"),
              "√开启了强制收费模式");
}

TEST_F(AccountCentreTest, DiskPasswordAndNoticeComeBackInTheirBoxes) {
    SignInAs("demo", "demo123");
    // The markup and the quote come back as entities inside the text area and the value attribute.
    EXPECT_EQ(PostForm("/post/cz1.php?pid=", "body=新公告<b>加粗</b>&fwmm=pw\"1"), "1");
    std::string page = GetPage("/get/sz.php?pid=");
    EXPECT_EQ(Cut(page, "id=\"body\" cols=\"60\" rows=\"10\">", "<"),
              "新公告&lt;b&gt;加粗&lt;/b&gt;");
    EXPECT_EQ(Cut(page, "id=\"fwmm\" value=\"", "\""), "pw&quot;1");
    // Empty boxes are posted as they are and clear both.
    EXPECT_EQ(PostForm("/post/cz1.php?pid=", "body=&fwmm="), "1");
    page = GetPage("/get/sz.php?pid=");
    EXPECT_EQ(Cut(page, "id=\"body\" cols=\"60\" rows=\"10\">", "<"), "");
    EXPECT_EQ(Cut(page, "id=\"fwmm\" value=\"", "\""), "");
}

TEST_F(AccountCentreTest, ReferralSignUpCountsForTheReferrer) {
    SignInAs("demo", "demo123");
    // Every call fetches the page again, so each call shows the current count.
    const auto invites = [&] { return Cut(GetPage("/get/cs1.php?pid="), "总邀请数量：", "，"); };
    EXPECT_EQ(invites(), "4");
    // The page is converted to UTF-8 so that it can be matched against the literal.
    EXPECT_THAT(GbkToUtf8(Get("/zhuce.php?yq=1001")), HasSubstr("推荐人：demo"));
    // A browser's form: URL-encoded UTF-8.
    WebRequest(Url("/zhuce.php?yq=1001"), "POST", "",
               "Content-Type: application/x-www-form-urlencoded\r\n",
               "zh=%E6%96%B0%E4%BA%BA&mm=%E5%AF%86%E7%A0%81&cfmm=%E5%AF%86%E7%A0%81");
    // The count rises from 4 to 5 once the form is sent.
    EXPECT_EQ(invites(), "5");
    EXPECT_FALSE(SignIn("新人", Gbk("密码")).second.empty());
}

TEST_F(AccountCentreTest, AnnouncementsCleanToPlainText) {
    // This page is fetched without any key.
    const std::string page = Get("/guanli.php");
    std::string text =
        TextBetween(page, Gbk("公告列表：</div>"),
                    Gbk("<div title=\"关闭窗口\" style=\"float: left;cursor:pointer\" "
                        "id=\"hcid1\">关闭窗口</div>"));
    // The patterns apply in this order so that whole doctype, comment, script and style blocks go
    // before the generic tag pattern removes the remaining tags, and entities are removed last.
    for (const char* pattern : {"<!DOCTYPE.*?>", "<!--.*?-->", "<script.*?>.*?<\\/script>",
                                "<style.*?>.*?<\\/style>", "<.*?>", "&.{1,5};|&#.{1,5};"}) {
        text = ReplaceAll(text, pattern, "");
    }
    // The line breaks between the entries survive the stripping.
    EXPECT_EQ(GbkToUtf8(text),
              "\n\n\n2024-06-01砚舟网盘客户端v2.1修正版发布。\n\n\n"
              "2024-05-20活动分享文件即可获得现金回报，详情见帮助。\n"
              "2024-05-10提现规则：满1元自动结算  每天下午5点前处理。\n\n"
              "旧版客户端（版本 < 2.0）请尽快升级。\n");
}

}  // namespace
}  // namespace yz::test
