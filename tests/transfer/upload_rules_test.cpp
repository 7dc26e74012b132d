// The upload queue's rules: names and folders of paths, the registration request and answer,
// and the bar's percentage for files of every size.
#include "transfer/upload_rules.h"

#include <gtest/gtest.h>

#include "core/service_addresses.h"
#include "net/encoding.h"

namespace yz::test {
namespace {

// A path ending in a slash has an empty name and is wholly folder; a path with no slash has an
// empty folder.
TEST(UploadRules, NamesAndFoldersOfPaths) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/home/u/报告 第一版.pdf", "报告 第一版.pdf", "/home/u/"},
        {"plain.txt", "plain.txt", ""},
        {"/top", "top", "/"},
        {"/ends/in/slash/", "", "/ends/in/slash/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    }
}

// Blanks stay raw in every address. The Chinese name is converted to GBK for the FTP path.
TEST(UploadRules, AddressesCarryTheNameUnencoded) {
    EXPECT_EQ(FtpUploadAddress("127.0.0.1:2121", "/a/报告 1.pdf"),
              "ftp://127.0.0.1:2121/web/" + Gbk("报告 1.pdf"));
    // With 0 as the second argument the name is GBK-converted; with 12 it is returned as given.
    EXPECT_EQ(RegistrationName("/a/报告 1.pdf", 0), Gbk("报告 1.pdf"));
    EXPECT_EQ(RegistrationName("/a/报告 1.pdf", 12), "报告 1.pdf");
    EXPECT_EQ(RegistrationAddress("http://h", Gbk("报告 1.pdf"), "key", 0),
              "http://h/tjwj.php?wjdl=" + Gbk("报告 1.pdf") + "&bsm=key&mlid=0");
    EXPECT_EQ(FolderFilesAddress("http://h", "1001", 14), "http://h/wdwj.php?pid=1001&ml=14");
}

// The match is case-sensitive, needs the backticks and may sit anywhere in the reply; an empty
// reply fails.
TEST(UploadRules, TheMarkerAnywhereInExactLettersCounts) {
    const struct {
        const char* reply;
        bool done;
    } cases[] = {
        {"INSERT INTO `wenjian` (id) VALUES (1)", true},
        {"<html>ok INSERT INTO `wenjian` ... </html>", true},
        {"insert into `wenjian`", false},
        {"INSERT INTO wenjian", false},
        {"0", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistrationSucceeded(c.reply), c.done) << c.reply;
}

// sent × 100 / size rounded half up: 5/1000 = 0.5% → 1 and 995/1000 = 99.5% → 100. 3 GiB × 100
// exceeds 32 bits, so a 64-bit product is needed for 75. A size of 0 or -1 gives 0.
TEST(UploadRules, PercentRoundsHalvesUpAndCountsIn64Bits) {
    const int64_t gib = int64_t{1} << 30;
    const struct {
        int64_t sent;
        int64_t size;
        int percent;
    } cases[] = {
        {0, 0, 0},        // an empty file
        {0, -1, 0},       // a file that could not be found
        {500, 1000, 50},  // half
        {5, 1000, 1},     // 0.5 % rounds up
        {4, 1000, 0},
        {995, 1000, 100},  // 99.5 % rounds up
        {994, 1000, 99},
        {3 * gib, 4 * gib, 75},  // past 2 GiB
        {5 * gib, 5 * gib, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UploadPercent(c.sent, c.size), c.percent) << c.sent << " of " << c.size;
    }
}

}  // namespace
}  // namespace yz::test
