// The digest that follows a file while it is written: each byte read once whatever the steps,
// the same MD5 as one pass over the finished file, and a fresh start for a file that is not
// the one followed so far.
#include "downloader/growing_digest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "downloader/file_digest.h"
#include "tests/support/temp_folder.h"

namespace yz {
namespace {

std::string Bytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

bool Write(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

class GrowingDigestTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }
    test::TempFolder m_folder;
};

TEST_F(GrowingDigestTest, WrittenOutOfOrderAndFollowedInStepsItGivesTheWholeFilesDigest) {
    // As the download manager does it: the file at full length first, then blocks in any order;
    // the digest follows the complete part from byte 0.
    const struct {
        size_t size;
        size_t block;
    } cases[] = {
        {0, 1}, {1, 1}, {4095, 1000}, {1 << 20, 4096}, {3 * 1024 * 1024 + 7, 256 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " in blocks of " + std::to_string(c.block));
        const std::string path = Path("f" + std::to_string(c.size));
        const std::string bytes = Bytes(c.size, static_cast<unsigned>(c.size));
        ASSERT_TRUE(Write(path, std::string(c.size, '\0')));
        std::vector<size_t> blocks;
        for (size_t at = 0; at < c.size; at += c.block) blocks.push_back(at);
        std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
        std::vector<bool> done(blocks.size(), false);

        const int64_t before = BytesReadForDigests();
        GrowingFileDigest digest;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        size_t prefixBlocks = 0;
        for (const size_t at : blocks) {
            const size_t length = std::min(c.block, c.size - at);
            ASSERT_EQ(::pwrite(fd, bytes.data() + at, length, static_cast<off_t>(at)),
                      static_cast<ssize_t>(length));
            done[at / c.block] = true;
            while (prefixBlocks < done.size() && done[prefixBlocks]) ++prefixBlocks;
            const int64_t prefix = static_cast<int64_t>(std::min(prefixBlocks * c.block, c.size));
            ASSERT_TRUE(digest.Advance(path, prefix));
            EXPECT_EQ(digest.Hashed(), prefix);
        }
        ::close(fd);
        const std::optional<std::string> md5 = digest.Finish(path);
        ASSERT_TRUE(md5);
        EXPECT_EQ(BytesReadForDigests() - before, static_cast<int64_t>(c.size));  // once each
        EXPECT_EQ(*md5, FileMd5(path).value_or("failed"));
        // Finishing again reads nothing new and says the same.
        const int64_t after = BytesReadForDigests();
        EXPECT_EQ(digest.Finish(path).value_or("failed"), *md5);
        EXPECT_EQ(BytesReadForDigests(), after);
    }
}

TEST_F(GrowingDigestTest, AnotherFileUnderThePathStartsTheDigestAgain) {
    const std::string path = Path("f");
    const std::string first = Bytes(2 * 1024 * 1024, 1);
    const struct {
        const char* what;
        std::string replacement;
        bool renamed;  // a new file put in its place, rather than the same file cut short
    } cases[] = {
        {"replaced by a longer file", Bytes(3 * 1024 * 1024, 2), true},
        {"replaced by a file of the same size", Bytes(first.size(), 3), true},
        {"cut shorter than what was read", Bytes(1000, 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Write(path, first));
        GrowingFileDigest digest;
        ASSERT_TRUE(digest.Advance(path, 1024 * 1024 + 1));
        if (c.renamed) {
            ASSERT_TRUE(Write(Path("new"), c.replacement));
            ASSERT_EQ(std::rename(Path("new").c_str(), path.c_str()), 0);
        } else {
            ASSERT_TRUE(Write(path, c.replacement));  // truncated and written anew
        }
        EXPECT_EQ(digest.Finish(path).value_or("failed"), FileMd5(path).value_or("none"));
        EXPECT_EQ(digest.Hashed(), static_cast<int64_t>(c.replacement.size()));
    }
}

TEST_F(GrowingDigestTest, AMissingFileOrAStopGivesNoDigest) {
    GrowingFileDigest digest;
    EXPECT_FALSE(digest.Advance(Path("missing"), 10));
    EXPECT_FALSE(digest.Finish(Path("missing")));
    EXPECT_FALSE(digest.Finish(m_folder.Path()));  // a folder is no file

    // A prefix past the end of the file cannot be read.
    const std::string path = Path("short");
    ASSERT_TRUE(Write(path, "abc"));
    EXPECT_FALSE(digest.Advance(path, 10));

    const std::atomic<bool> stop{true};
    GrowingFileDigest stopped;
    EXPECT_FALSE(stopped.Finish(path, &stop));
    EXPECT_EQ(stopped.Hashed(), 0);
    // Reset forgets what was read.
    ASSERT_TRUE(digest.Advance(path, 3));
    digest.Reset();
    EXPECT_EQ(digest.Hashed(), 0);
    EXPECT_EQ(digest.Finish(path).value_or("failed"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace yz
