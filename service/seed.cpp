// The accounts, folders and files the service starts with (listed in model.h).
#include <cstdio>

#include "net/encoding.h"
#include "service/model.h"

namespace yz::service {
namespace {

// One batch of seed files in one folder of one owner; ids run up from firstId, one per name, so
// each batch needs an id range no other batch reaches (the demo root batch takes 101 to 128).
struct SeedFiles {
    int owner;
    int folder;
    int firstId;
    std::vector<std::string> names;
};

// Sizes and download counts vary from file to file but stay the same from run to run.
void AddSeedFiles(Store& store, const SeedFiles& seed) {
    int id = seed.firstId;
    for (const auto& name : seed.names) {
        File f;
        f.id = id;
        f.owner = seed.owner;
        f.folder = seed.folder;
        f.name = name;
        // Derived from the id alone, so it repeats on every run: for id 101, 101*7919*131 =
        // 104776289, modulo 2500000 leaves 2276289, plus 512 gives 2276801 bytes; the int64_t cast
        // keeps the product in 64 bits.
        f.size = 512 + (static_cast<int64_t>(id) * 7919 * 131) % 2'500'000;
        // Always 0 to 96; id 101 gives 3737 % 97 = 51.
        f.downloads = (id * 37) % 97;
        char date[16];
        // Day of month 1 to 28, so every id gives a valid day; id 101 gives day 18.
        std::snprintf(date, sizeof date, "2024-05-%02d", 1 + id % 28);
        f.uploaded = date;
        f.content = Content::Seed(id, f.size);
        store.Files().push_back(std::move(f));
        ++id;
    }
}

// Builds stem + two-digit number + ext for each number from `from` to `to` inclusive, e.g. 1 to 3
// gives stem01, stem02 and stem03, each followed by ext.
std::vector<std::string> Numbered(const std::string& stem, const std::string& ext, int from,
                                  int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        char n[8];
        std::snprintf(n, sizeof n, "%02d", i);
        out.push_back(stem + n + ext);
    }
    return out;
}

// The statistics tests read these values back from the labels, such as total IP 12876 and income
// 38.62 for account 1001.
AccountCentre DemoCentre() {
    AccountCentre c;
    c.earning = true;
    c.enhanced = true;
    c.totalIp = 12876;
    c.income = "38.62";
    c.todayIp = 214;
    c.todayDownloads = 37;
    c.invites = 4;
    c.referralIp = 1530;
    c.diskNotice = "欢迎来到我的网盘。";
    return c;
}

// Account 1002 is VIP, has its payout locked with three withdrawal records, and has a security
// question set; the account tests rely on these to lock the security and payout pages.
AccountCentre YanzhouCentre() {
    AccountCentre c;
    c.vip = true;
    c.earning = true;
    c.namePublic = false;
    c.forcedFee = true;
    c.totalIp = 503211;
    c.income = "1024.50";
    c.todayIp = 3890;
    c.todayDownloads = 612;
    c.invites = 27;
    c.referralIp = 88120;
    c.question = "我的小学叫什么名字？";
    c.answer = "砚山小学";
    c.payoutLocked = true;
    c.payoutAccount = "yanzhou@example.com";
    c.payoutName = "李砚舟";
    c.payoutEmail = "yanzhou@example.com";
    c.withdrawn = "350.00";
    c.withdrawals = {{"2024-03-05", "100.00元", "已到账"},
                     {"2024-04-05", "150.00元", "已到账"},
                     {"2024-05-05", "100.00元", "处理中"}};
    c.diskPassword = "8866";
    c.diskNotice = "资料仅供学习，请勿外传。";
    return c;
}

}  // namespace

// Called on an empty store by the Service constructor and by Reset().
void SeedStore(Store& store) {
    store.Accounts().push_back({1001, "demo", "demo123", "", DemoCentre()});
    // The password is kept as GBK bytes, the form in which the account tests send it; account 1003
    // gets a default, empty centre.
    store.Accounts().push_back({1002, "砚舟用户", Utf8ToGbk("砚舟密码"), "", YanzhouCentre()});
    store.Accounts().push_back({1003, "empty", "empty123", "", {}});

    store.Folders().push_back({11, 1001, 0, "我的文档", ""});
    store.Folders().push_back({12, 1001, 0, "图片", "abc"});
    store.Folders().push_back({13, 1001, 12, "旅行照片", ""});
    store.Folders().push_back({14, 1001, 0, "Software", ""});
    store.Folders().push_back({21, 1002, 0, "工作", ""});

    std::vector<std::string> demoDefault{"年度报告2023.pdf", "项目计划书.docx", "产品介绍.pptx",
                                         "客户名单.xlsx",    "readme.txt",      "安装包v2.1.zip",
                                         "演示视频.mp4",     "夜曲.mp3"};
    for (auto& n : Numbered("扫描件", ".pdf", 1, 20)) demoDefault.push_back(n);
    // The root batch of account 1001: eight named files plus twenty numbered scans, ids 101 to
    // 128.
    AddSeedFiles(store, {1001, 0, 101, demoDefault});
    // Five pages: paging from a middle page onwards still lands on pages with files.
    AddSeedFiles(store, {1001, 11, 201, Numbered("会议纪要", ".docx", 1, 45)});
    AddSeedFiles(store,
                 {1001, 12, 301, {"头像.png", "海报.jpg", "截图1.png", "截图2.png", "logo.svg"}});
    AddSeedFiles(store, {1001, 13, 401, {"西湖.jpg", "黄山日出.jpg", "长城.jpg"}});
    AddSeedFiles(store, {1002, 0, 501, {"简历.doc", "合同扫描.pdf", "notes.txt"}});
    AddSeedFiles(store, {1002, 21, 601, {"周报.xlsx", "方案.pptx"}});
}

}  // namespace yz::service
