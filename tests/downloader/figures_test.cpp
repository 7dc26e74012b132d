// The downloader's texts and readings: speed and progress figures, the page's fields, the
// program's own name, the file digest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "downloader/download_figures.h"
#include "downloader/file_digest.h"
#include "net/md5.h"
#include "downloader/file_page.h"
#include "net/encoding.h"
#include "tests/support/temp_folder.h"

namespace yz {
namespace {

// The expected labels show the speed as bytes divided by 2048, with the fraction written out
// exactly and no trailing zeros. For example, 2048 / 3 is integer division, giving 682 bytes, and
// 682 / 2048 is 0.3330078125.
TEST(DownloaderFiguresTest, SpeedHasUpToThirteenDigitsAndNoTrailingZeros) {
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "下载速度(0KB/s)"},
        {1024, "下载速度(0.5KB/s)"},
        {25200, "下载速度(12.3046875KB/s)"},
        {2048 / 3, "下载速度(0.3330078125KB/s)"},
        {1048576, "下载速度(512KB/s)"},
    };
    for (const auto& [bytes, label] : cases) EXPECT_EQ(SpeedLabel(bytes), label) << bytes;
    // Fractions that never end are rounded at the thirteenth decimal place: 1/3 stays at ...3,
    // while 2/3 rounds its last digit up to 7.
    EXPECT_EQ(FigureText(1.0 / 3.0), "0.3333333333333");
    EXPECT_EQ(FigureText(2.0 / 3.0), "0.6666666666667");
}

TEST(DownloaderFiguresTest, PercentagesAreCutTowardZero) {
    const struct {
        int64_t done, size;
        int percent;
    } cases[] = {
        {0, -1, 0},        {500, -1, 0}, {500, 0, 0},
        {1, 3, 33},        {2, 3, 66},   {999, 1000, 99},
        {1000, 1000, 100}, {5, 1000, 0}, {int64_t{3} << 32, int64_t{4} << 32, 75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressPercent(c.done, c.size), c.percent) << c.done << "/" << c.size;
    }
    EXPECT_EQ(ProgressLabel(66), "下载进度(66%)");
}

TEST(DownloaderPageTest, FieldsAreCutWhateverTheCaseOfTheMarkers) {
    // The markers appear in mixed case: H2, &NBSP; and </P>. The readings must come out as if they
    // were written in lower case.
    const std::string page =
        Gbk("<html><H2>报告.txt</H2>\n<p>文件大小：3.5 "
            "MB&NBSP;</p><p>md5:ABCDEF0123456789abcdef0123456789"
            "</P><p>下载地址：17_报告.txt</p></html>");
    const FilePageFields fields = ReadFilePageFields(page);
    EXPECT_EQ(GbkToUtf8(fields.name), "报告.txt");
    // The size text keeps the full-width colon that follows its label, but the &NBSP; entity is
    // cut off.
    EXPECT_EQ(GbkToUtf8(fields.sizeText), "：3.5 MB");
    // The digest keeps its case as it stood on the page; it is not folded here.
    EXPECT_EQ(fields.md5, "ABCDEF0123456789abcdef0123456789");
    EXPECT_EQ(GbkToUtf8(fields.addressText), "17_报告.txt");
}

TEST(DownloaderPageTest, MissingMarkersLeaveTheirFieldsEmpty) {
    for (const std::string& page : {std::string(), std::string("<html>no such file</html>"),
                                    Gbk("<h2>only a start"), Gbk("MD5:</h2>下载地址：")}) {
        const FilePageFields fields = ReadFilePageFields(page);
        EXPECT_EQ(fields.name, "") << page;
        EXPECT_EQ(fields.addressText, "") << page;
        EXPECT_EQ(fields.sizeText, "") << page;
        EXPECT_EQ(fields.md5, "") << page;
    }
}

TEST(DownloaderPageTest, TheFileIdComesFromTheProgramsName) {
    EXPECT_EQ(FileIdFromProgramName("_123_.exe"), "123");
    // The digits between the two underscores are returned as text, so a minus sign survives. A
    // name without underscores gives an empty id.
    EXPECT_EQ(FileIdFromProgramName("_-1_.exe"), "-1");
    EXPECT_EQ(FileIdFromProgramName("yanzhou-downloader"), "");
}

TEST(DownloaderDigestTest, FilesAreHashedInOneStreamingPass) {
    test::TempFolder folder;
    const struct {
        std::string bytes, md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        // More than one read block.
        {std::string(3 * 1024 * 1024 + 7, 'a'), "0f1e73b266306a333f55a71e1fbf5c47"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path() + "/f";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        std::fclose(file);
        const int64_t before = BytesReadForDigests();
        // Here value_or("failed") turns a read that gives no result into a mismatch.
        EXPECT_EQ(FileMd5(path).value_or("failed"), c.md5);
        // The global counter must grow by exactly the file's size, which shows that each byte was
        // read once.
        EXPECT_EQ(BytesReadForDigests() - before, static_cast<int64_t>(c.bytes.size()));
    }
    EXPECT_FALSE(FileMd5(folder.Path() + "/missing"));
    EXPECT_FALSE(FileMd5(folder.Path()));  // a folder is no file
}

TEST(DownloaderDigestTest, ThePagesDigestMatchesInEitherCase) {
    const std::string computed = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_TRUE(SameMd5(computed, computed));
    // The comparison ignores case. A digest that is one character short, or that differs in one
    // character, is refused.
    EXPECT_TRUE(SameMd5(computed, "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_FALSE(SameMd5(computed, "900150983cd24fb0d6963f7d28e17f7"));
    EXPECT_FALSE(SameMd5(computed, "900150983cd24fb0d6963f7d28e17f73"));
    EXPECT_FALSE(SameMd5("", ""));  // a page without a digest never confirms anything
}

}  // namespace
}  // namespace yz
