// The account pages against the local service: what each page shows after a page change, the
// locks of the security and payout pages, the switches, the four forms with the bodies the
// service receives, the record window and the announcements.
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include "account/withdraw_records.h"
#include "net/encoding.h"
#include "net/web_request.h"
#include "tests/account/account_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/service_log.h"

namespace yz::test {
namespace {

using AccountStatistics = AccountTest;

// Page 2 for demo shows the seeded centre values 12876, 38.62, 214, 37, 4 and 1530; the totals
// label is checked only by its start and its income part, so the download total between them is
// not pinned.
TEST_F(AccountStatistics, ShowsTheLabelsAndTheSavedPage) {
    ShowPage(2);
    EXPECT_EQ(Text(C().vipLabel), "VIP身份：×未开通");
    EXPECT_EQ(Text(C().earningModeLabel),
              "网赚模式：已开启网赚模式，当前为加强版模式，收入较高，设置合理！");
    EXPECT_EQ(Text(C().rewardPlanLabel),
              "分享回报计划：1000IP=100元（移动端30元），下线提成95%+推广总额6%。");
    const std::string totals = Text(C().totalsLabel);
    EXPECT_EQ(totals.rfind("总IP数量：12876。总下载量：", 0), 0u) << totals;
    EXPECT_NE(totals.find("。可提现收入：38.62元。"), std::string::npos) << totals;
    EXPECT_EQ(Text(C().todayLabel), "今天的数据： 214。下载量：37次。");
    EXPECT_EQ(Text(C().referralsLabel), "下线提成数据：4。，总IP数量：1530");

    // The page is saved as GBK in the client's own folder and shown from there.
    const std::string file = m_temp.Path() + "/yanzhou-" + std::to_string(::geteuid()) + "/1.htm";
    // Fetches the same statistics page straight from the service with the session's key. The file
    // saved in the temp folder, under a folder named after the effective user id, must hold
    // exactly its GBK bytes, and the browser must show that file.
    const std::string page =
        ReadPage(Base() + "/get/cs1.php?pid=" + m_context.session.AccountKey());
    EXPECT_EQ(ReadFile(file), Utf8ToGbk(page));
    EXPECT_EQ(C().statisticsBrowser->url(), QUrl::fromLocalFile(QString::fromStdString(file)));
}

// Account 1002 is VIP but its centre does not enable the enhanced mode, so the earning label and
// the reward plan show the normal variant.
TEST_F(AccountStatistics, AVipAccountInTheNormalVariant) {
    SignIn("砚舟用户", "砚舟密码");
    ShowPage(2);
    EXPECT_EQ(Text(C().vipLabel), "VIP身份：√已永久开通！专属客服QQ：3200158866");
    EXPECT_EQ(Text(C().earningModeLabel),
              "网赚模式：已开启网赚模式，当前为一般网赚模式，广告一般，收入低！");
    EXPECT_EQ(Text(C().rewardPlanLabel), "分享回报计划：1000IP=30元，下线提成95%+推广总额6%。");
}

using AccountReferral = AccountTest;

// Before any load, the link ends with "yq=" and no number; once page 3 is shown, it carries
// account number 1001.
TEST_F(AccountReferral, ShowsTheLinkAndCopiesIt) {
    EXPECT_EQ(Text(C().referralText),
              "哥们儿，快加入砚舟网盘联盟跟我一起赚外快吧，安全放心！到这里注册：" + Base() +
                  "/zhuce.php?yq=");
    EXPECT_EQ(
        Text(C().referralTerms),
        "如果用户浏览了上面链接，3天内访问本站任意页面，只要注册账号都会记录。\r\n说明：\r\n1，"
        "若进行推广，将获得推广总额的6%。\r\n2，若注册为VIP，则获得50%的提成！\r\n3，"
        "不限于上面的推广链接，只要有关于您的砚舟网盘链接，\r\n全部都会记录，详情可以自己试试。");
    ShowPage(3);
    const std::string text = "哥们儿，快加入砚舟网盘联盟跟我一起赚外快吧，安全放心！到这里注册：" +
                             Base() + "/zhuce.php?yq=1001";
    EXPECT_EQ(Text(C().referralText), text);
    // Showing the referral page sends no request, and copying puts the whole text on the system
    // clipboard.
    EXPECT_TRUE(TakeRequests().empty());
    C().copyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

// Page 5 fills the withdrawal records with the three seeded entries. Switching to page 0 empties
// them without any request, and page 1 calls the panel's reload callback once.
TEST_F(AccountReferral, TheFilesPageReloadsTheListAndEveryPageEmptiesTheRecords) {
    SignIn("砚舟用户", "砚舟密码");
    ShowPage(5);
    EXPECT_EQ(ProcessWithdrawRecords().Snapshot().size(), 3u);
    TakeRequests();
    ShowPage(0);
    EXPECT_TRUE(ProcessWithdrawRecords().Snapshot().empty());
    EXPECT_TRUE(TakeRequests().empty());
    ShowPage(1);
    EXPECT_EQ(m_fileReloads->load(), 1);
}

using AccountSecurity = AccountTest;

// The demo centre has no question set, so the page stays open for input.
TEST_F(AccountSecurity, AnOpenAccountStaysEditable) {
    ShowPage(4);
    EXPECT_EQ(Text(C().securityStatus), "密保状态：还没有设置，危险！");
    EXPECT_FALSE(C().questionBox->isReadOnly());
    EXPECT_TRUE(C().securityButton->isEnabled());
}

TEST_F(AccountSecurity, ASetQuestionLocksThePageForTheRestOfTheRun) {
    SignIn("砚舟用户", "砚舟密码");
    ShowPage(4);
    EXPECT_EQ(Text(C().securityStatus), "密保状态：已设置！");
    EXPECT_EQ(Text(C().questionBox), "我的小学叫什么名字？");
    EXPECT_EQ(Text(C().answerBox), "******已设置，请牢记******");
    EXPECT_TRUE(C().questionBox->isReadOnly());
    EXPECT_TRUE(C().answerBox->isReadOnly());
    EXPECT_FALSE(C().securityButton->isEnabled());

    // A later load that finds no question changes the status only.
    SignIn("demo", "demo123");
    // Showing page 0 in between makes page 4 a real tab change, so its load runs again; the boxes
    // and the button keep the lock from account 1002's load.
    ShowPage(0);
    ShowPage(4);
    EXPECT_EQ(Text(C().securityStatus), "密保状态：还没有设置，危险！");
    EXPECT_TRUE(C().questionBox->isReadOnly());
    EXPECT_TRUE(C().answerBox->isReadOnly());
    EXPECT_FALSE(C().securityButton->isEnabled());
}

using AccountPayout = AccountTest;

// With account 1002's payout locked, the three boxes and the holder box are filled and read-only,
// and the record window lists the three seeded records with padded amounts.
TEST_F(AccountPayout, ALockedAccountShowsItsBoxesAndRecordsAndStaysLocked) {
    SignIn("砚舟用户", "砚舟密码");
    ShowPage(5);
    EXPECT_EQ(Text(C().withdrawnLabel), "已提现佣金：350.00元。");
    EXPECT_EQ(Text(C().payoutButton), "已锁定");
    EXPECT_FALSE(C().payoutButton->isEnabled());
    for (QLineEdit* box : {C().payoutAccountBox, C().payoutRepeatBox, C().emailBox}) {
        EXPECT_EQ(Text(box), "yanzhou@example.com");
        EXPECT_TRUE(box->isReadOnly());
    }
    EXPECT_EQ(Text(C().holderBox), "李砚舟");
    EXPECT_TRUE(C().holderBox->isReadOnly());
    EXPECT_EQ(RecordWindowText(),
              "2024-03-05     100.00元 已到账\n2024-04-05     150.00元 已到账\n"
              "2024-05-05     100.00元 处理中\n");

    // Demo's centre has no lock, yet the button stays disabled and the box stays read-only; demo's
    // load brings no records, so the window is empty.
    SignIn("demo", "demo123");
    ShowPage(5);
    EXPECT_EQ(Text(C().withdrawnLabel), "已提现佣金：0.00元。");
    EXPECT_FALSE(C().payoutButton->isEnabled());
    EXPECT_TRUE(C().payoutAccountBox->isReadOnly());
    EXPECT_EQ(RecordWindowText(), "");
}

TEST_F(AccountPayout, AnOpenAccountShowsNoRecords) {
    // Before any load, the label holds its initial caption; after page 5 loads, the open demo
    // account can edit its boxes.
    EXPECT_EQ(Text(C().withdrawnLabel), "已提现：0元");
    EXPECT_NE(Text(C().payoutInstructions).find("\n财务咨询客服QQ：3200158866\n"),
              std::string::npos);
    ShowPage(5);
    EXPECT_TRUE(C().payoutButton->isEnabled());
    EXPECT_FALSE(C().payoutAccountBox->isReadOnly());
    EXPECT_EQ(RecordWindowText(), "");
}

using AccountSettings = AccountTest;

// Rows are 0 earning mode, 1 normal or enhanced, 2 name visibility, 3 download visibility and 4
// forced fee; since namePublic is false in the seed, row 2 offers to switch it on.
TEST_F(AccountSettings, ShowsTheServicesCaptionsAndBoxes) {
    SignIn("砚舟用户", "砚舟密码");
    ShowPage(6);
    EXPECT_EQ(Text(C().switchButtons[4]), "√开启了强制收费模式");
    EXPECT_EQ(Text(C().switchButtons[0]), "√开启了网赚模式");
    EXPECT_EQ(Text(C().switchButtons[1]), "切换到加强");
    EXPECT_EQ(Text(C().nameVisibleLabel), "用户名公开：×");
    EXPECT_EQ(Text(C().switchButtons[2]), "开启");
    EXPECT_EQ(Text(C().downloadsVisibleLabel), "下载量公开：√");
    EXPECT_EQ(Text(C().switchButtons[3]), "关闭");
    EXPECT_EQ(Text(C().diskPasswordBox), "8866");
    EXPECT_EQ(Text(C().diskNoticeBox), "资料仅供学习，请勿外传。");
}

// Each row is clicked twice: the first post starts from the caption the form had before any load,
// and the second undoes it. The caption and the label follow each answer, and no message box
// shows.
TEST_F(AccountSettings, EachSwitchPostsItsTwoRowsStartingFromTheFormCaptions) {
    const struct {
        int row;
        const char* path;
        const char* firstBody;
        const char* firstCaption;
        const char* secondBody;
        const char* secondCaption;
        const QLabel* label;
        const char* firstLabel;
        const char* secondLabel;
    } cases[] = {
        {0, "/post/sz1.php?pid=", "btn3=0", "×关闭了网赚模式", "btn3=1", "√开启了网赚模式", nullptr,
         "", ""},
        {1, "/post/sz3.php?pid=", "btn2=0", "切换到加强", "btn2=1", "切换到普通", nullptr, "", ""},
        {2, "/post/sz2.php?pid=", "btn2=0", "关闭", "btn2=1", "开启", C().nameVisibleLabel,
         "用户名公开：√", "用户名公开：×"},
        {3, "/post/sz.php?pid=", "btn2=0", "关闭", "btn2=1", "开启", C().downloadsVisibleLabel,
         "下载量公开：√", "下载量公开：×"},
        {4, "/post/sz8.php?pid=", "btnxa2=1", "×关闭了强制收费模式", "btnxa2=0",
         "√开启了强制收费模式", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QPushButton* button = C().switchButtons[c.row];
        // Row 4 starts with its forced-fee caption, while the other rows show their fetching
        // caption until a load.
        EXPECT_EQ(Text(button), c.row == 4 ? "√开启了强制收费模式" : "获取中");
        button->click();
        EXPECT_EQ(Text(button), c.firstCaption);
        if (c.label) {
            EXPECT_EQ(Text(c.label), c.firstLabel);
        }
        button->click();
        EXPECT_EQ(Text(button), c.secondCaption);
        if (c.label) {
            EXPECT_EQ(Text(c.label), c.secondLabel);
        }
        // Each click sends exactly one post, whose body matches the caption it left.
        EXPECT_EQ(TakeRequests(), (std::vector<std::string>{PostLine(c.path, c.firstBody),
                                                            PostLine(c.path, c.secondBody)}));
    }
    EXPECT_TRUE(m_desktop.Messages().empty());
    // What was posted is what the service now shows.
    ShowPage(6);
    // The reload shows the state left by each row's second click; for demo, row 1 now offers the
    // normal mode.
    EXPECT_EQ(Text(C().switchButtons[0]), "√开启了网赚模式");
    EXPECT_EQ(Text(C().switchButtons[1]), "切换到普通");
    EXPECT_EQ(Text(C().nameVisibleLabel), "用户名公开：×");
    EXPECT_EQ(Text(C().switchButtons[4]), "√开启了强制收费模式");
}

using AccountForms = AccountTest;

// The two cases with an empty box are refused in the client with a message and no request; the
// other two cases are posted.
TEST_F(AccountForms, SecurityQuestionRefusesEmptyBoxesBeforeSending) {
    const struct {
        const char* question;
        const char* answer;
        const char* message;
        bool sent;
    } cases[] = {
        {"", "答案", "帐号或问题不能为空！", false},
        {"问题", "", "帐号或问题不能为空！", false},
        {"我家的狗&叫什么=", "旺财", "设置成功！", true},
        {"另一个问题", "答", "设置失败！", true},  // set before: the service keeps the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        m_desktop.ClearMessages();
        C().questionBox->setText(QString::fromUtf8(c.question));
        C().answerBox->setText(QString::fromUtf8(c.answer));
        C().securityButton->click();
        EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{c.message});
        const std::vector<std::string> sent = TakeRequests();
        if (c.sent) {
            // The question goes out as the dan field and the answer as wenti, with "&" and "="
            // left raw in the body.
            EXPECT_EQ(sent, std::vector<std::string>{
                                PostLine("/post/mb.php?pid=",
                                         std::string("dan=") + c.question + "&wenti=" + c.answer)});
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

// Empty boxes are refused before sending. Two differing passwords are still posted and refused by
// the service; the cxdan field carries the repeated box and cxwenti the new password.
TEST_F(AccountForms, PasswordChangeWorksForTheNextSignIn) {
    const struct {
        const char* newPassword;
        const char* repeated;
        const char* message;
        bool sent;
    } cases[] = {
        {"", "x", "密码不能为空！", false},
        {"x", "", "密码不能为空！", false},
        {"新密码1", "新密码2", "设置失败！", true},
        {"新密码1", "新密码1", "设置成功！", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newPassword);
        m_desktop.ClearMessages();
        C().newPasswordBox->setText(QString::fromUtf8(c.newPassword));
        C().repeatPasswordBox->setText(QString::fromUtf8(c.repeated));
        C().passwordButton->click();
        EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{c.message});
        const std::vector<std::string> sent = TakeRequests();
        if (c.sent) {
            EXPECT_EQ(sent, std::vector<std::string>{PostLine(
                                "/post/xgmm.php?pid=",
                                std::string("cxdan=") + c.repeated + "&cxwenti=" + c.newPassword)});
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
    // The old password now gets "0" from the sign-in page, while the new one signs in, so the
    // change reached the service.
    EXPECT_EQ(WebRequestText(Base() + "/csx.php", "POST", "", "", "zh=demo&mm=demo123"), "0");
    SignIn("demo", "新密码1");
}

// The first three cases fail the client's checks and send nothing: an empty box, or a repeat that
// differs by a trailing blank. The fourth sets the payout account, and the fifth is refused by the
// service because one is already set.
TEST_F(AccountForms, PayoutAccountMessages) {
    const struct {
        const char* account;
        const char* repeated;
        const char* holder;
        const char* email;
        const char* message;  // "" for none
        bool sent;
    } cases[] = {
        {"a@b.c", "a@b.c", "", "e@f.g", "表单填写不完整！", false},
        {"", "a@b.c", "张三", "e@f.g", "表单填写不完整！", false},
        {"a@b.c", "a@b.c ", "张三", "e@f.g", "支付宝二次确认不重复！", false},
        {"a@b.c", "a@b.c", "张三", "e@f.g", "设置成功！", true},
        {"x@y.z", "x@y.z", "李四", "e@f.g", "已设置了支付宝，不能再设置！", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        m_desktop.ClearMessages();
        C().payoutAccountBox->setText(QString::fromUtf8(c.account));
        C().payoutRepeatBox->setText(QString::fromUtf8(c.repeated));
        C().holderBox->setText(QString::fromUtf8(c.holder));
        C().emailBox->setText(QString::fromUtf8(c.email));
        C().payoutButton->click();
        EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{c.message});
        const std::vector<std::string> sent = TakeRequests();
        if (c.sent) {
            EXPECT_EQ(sent, std::vector<std::string>{PostLine(
                                "/post/tx.php?pid=",
                                std::string("zfbzh=") + c.account + "&cfzfbzh=" + c.account +
                                    "&zfbxm=" + c.holder + "&zfbyx=" + c.email)});
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
    // A reply with neither "3" nor "2" (a key the service no longer knows) shows nothing.
    m_desktop.ClearMessages();
    // With an unknown key the post still goes out as one request, and no message is shown.
    m_context.session.SetAccountKey("stale");
    C().payoutButton->click();
    EXPECT_TRUE(m_desktop.MessageTexts().empty());
    EXPECT_EQ(TakeRequests().size(), 1u);
}

// The client does no check here. An empty notice and password are posted as empty values, "&" in
// the password travels raw, and the stale key makes the service answer with failure.
TEST_F(AccountForms, DiskNoticeSendsEmptyValuesAndReportsFailures) {
    const struct {
        const char* notice;
        const char* password;
        const char* key;  // nullptr: the signed-in key
        const char* message;
    } cases[] = {
        {"公告：周末维护", "密&码", nullptr, "设置成功！"},
        {"", "", nullptr, "设置成功！"},
        {"x", "y", "stale", "设置失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        m_desktop.ClearMessages();
        if (c.key) m_context.session.SetAccountKey(c.key);
        C().diskNoticeBox->setText(QString::fromUtf8(c.notice));
        C().diskPasswordBox->setText(QString::fromUtf8(c.password));
        C().diskNoticeButton->click();
        EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(TakeRequests(), std::vector<std::string>{PostLine(
                                      "/post/cz1.php?pid=",
                                      std::string("body=") + c.notice + "&fwmm=" + c.password)});
    }
}

using AccountAnnouncements = AccountTest;

TEST_F(AccountAnnouncements, AreShownCleaned) {
    // Page 7 reads the announcements with one GET of "/guanli.php" and no body; the text it shows
    // has its tags, comments and entities removed.
    ShowPage(7);
    const std::string text = Text(C().announcementText);
    EXPECT_NE(text.find("2024-06-01砚舟网盘客户端v2.1修正版发布。"), std::string::npos) << text;
    EXPECT_NE(text.find("活动分享文件即可获得现金回报"), std::string::npos) << text;
    EXPECT_NE(text.find("满1元自动结算  每天"), std::string::npos) << text;
    EXPECT_NE(text.find("版本 < 2.0"), std::string::npos) << text;
    for (const char* gone :
         {"shown", "color", "&nbsp;", "&amp;", "<li>", "<!--", "公告列表", "关闭窗口"}) {
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    }
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"GET /guanli.php 0\t"});

    // 按钮20 cleans what the box holds now.
    C().announcementText->setPlainText(QStringLiteral("<b>新</b>&nbsp;公告<script>x</script>"));
    // The clean button strips tags, script content and entities from whatever the box holds.
    C().cleanButton->click();
    EXPECT_EQ(Text(C().announcementText), "新公告");
}

using AccountStress = AccountTest;

// Tabs change without waiting, and each record window runs a modal loop in which earlier loads can
// finish; in any order, the window shows either no records or all three, never a partial or
// doubled list.
TEST_F(AccountStress, QuickPageChangesBesideTheRecordWindowKeepTheRecordsWhole) {
    SignIn("砚舟用户", "砚舟密码");
    const std::string whole =
        "2024-03-05     100.00元 已到账\n2024-04-05     150.00元 已到账\n"
        "2024-05-05     100.00元 处理中\n";
    // No two neighbouring entries are equal, and the first differs from the starting tab 0, so
    // every setCurrentIndex starts a load and the count stays right.
    const int pages[] = {5, 0, 5, 2, 5, 4, 5, 6, 5, 7, 5, 1, 5, 3, 5, 0, 5, 6, 4, 5};
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    // The 1 ms heartbeat shows that timers kept running while loads and modal windows overlapped.
    heartbeat.start(1);
    for (int page : pages) {
        m_tabs->setCurrentIndex(page);
        ++m_loadsStarted;
        const std::string shown = RecordWindowText();
        EXPECT_TRUE(shown.empty() || shown == whole) << shown;
    }
    WaitForLoads();
    EXPECT_GT(ticks, 0);
    // The last load was of the payout page: the list holds its records once.
    EXPECT_EQ(RecordWindowText(), whole);
    EXPECT_EQ(ProcessWithdrawRecords().Snapshot().size(), 3u);
}

}  // namespace
}  // namespace yz::test

namespace yz::test {
namespace {

// Holding /get/tx.php keeps page 5's load waiting in the service. The release is a queued timer,
// so it fires only when events are processed during m_window.reset().
TEST_F(AccountStress, TheWindowCanGoWhileALoadStillWaitsForItsPage) {
    SignIn("砚舟用户", "砚舟密码");
    ASSERT_EQ(ServiceHook(*s_service, "/_test/hold?path=/get/tx.php"), "ok");
    m_tabs->setCurrentIndex(5);
    // The page comes once the window has started going: the load's fill then finds no controls.
    QTimer::singleShot(200, [] { ServiceHook(*s_service, "/_test/release?path=/get/tx.php"); });
    m_window.reset();
    // The load still completes after its controls are gone, and it leaves the three records in
    // ProcessWithdrawRecords().
    EXPECT_EQ(ProcessWithdrawRecords().Snapshot().size(), 3u);
}

}  // namespace
}  // namespace yz::test
