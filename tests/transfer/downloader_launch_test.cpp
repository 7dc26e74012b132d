// "下载该文件" end to end: the downloader the client carries is written into the private temp
// folder as "_ID_.exe", started as a process of its own against the local service, and
// downloads the file to the desktop, confirmed by its MD5. The downloader's test log (see
// downloader/main.cpp) presses its button, answers its question and reports each step.
#include "transfer/downloader_launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "core/config.h"
#include "core/private_folder.h"
#include "tests/support/local_service.h"
#include "tests/support/service_file.h"
#include "tests/support/temp_folder.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/downloader_image.h"

namespace yz {
namespace {

using namespace std::chrono_literals;

std::vector<std::vector<std::string>> LogLines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(test::ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');) fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

size_t CountSteps(const std::string& path, const std::string& step) {
    size_t count = 0;
    for (const auto& line : LogLines(path)) count += !line.empty() && line[0] == step ? 1 : 0;
    return count;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The started downloaders are not children of the test: they are stopped by their pids.
void Stop(int64_t pid) {
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    WaitFor([pid] { return ::kill(static_cast<pid_t>(pid), 0) != 0; }, 10s);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

class DownloaderLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_service.Running());
        m_previous = CurrentConfig();
        if (const char* home = std::getenv("HOME")) m_previousHome = home;
        Config config = m_previous;
        config.tempDir = m_temp.Path();
        config.serviceBase = m_service.Base();
        SetConfig(config);
        // What the started downloader inherits: the service, a desktop of its own, its log.
        setenv("YANZHOU_SERVICE_BASE", m_service.Base().c_str(), 1);
        setenv("HOME", m_home.Path().c_str(), 1);
        setenv("YANZHOU_DOWNLOADER_TEST_LOG", Log().c_str(), 1);
        ::mkdir((m_home.Path() + "/Desktop").c_str(), 0700);
    }
    void TearDown() override {
        unsetenv("YANZHOU_DOWNLOADER_TEST_LOG");
        unsetenv("YANZHOU_SERVICE_BASE");
        if (!m_previousHome.empty()) setenv("HOME", m_previousHome.c_str(), 1);
        SetConfig(m_previous);
    }
    std::string Log() const { return m_home.Path() + "/steps.log"; }

    test::TempFolder m_data;
    test::LocalService m_service{{"--data", m_data.Path()}};
    test::TempFolder m_temp;
    test::TempFolder m_home;
    Config m_previous;
    std::string m_previousHome;
};

TEST_F(DownloaderLaunchTest, TheDownloaderRunsOnItsOwnAndConfirmsTheFileOnce) {
    const size_t size = 3 * 1024 * 1024 + 5;
    const auto made = test::MakeServiceFile(m_service, "one.bin", static_cast<int64_t>(size));
    ASSERT_TRUE(made);
    const int32_t id = std::stoi(made->id);
    const std::string md5 = made->md5;

    const std::optional<int64_t> pid = LaunchFileDownloader(id);
    ASSERT_TRUE(pid);
    const PathOrError folder = PrivateTempFolder();
    ASSERT_TRUE(folder) << folder.error;
    const std::string program = folder.path + "/_" + std::to_string(id) + "_.exe";
    struct stat info {};
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(static_cast<size_t>(info.st_size), DownloaderImage().size());
    ASSERT_EQ(::stat(folder.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const bool completed = WaitFor([&] { return CountSteps(Log(), "complete") > 0; });
    // A second downloader for the same file starts while the first one runs (with a log of its
    // own).
    setenv("YANZHOU_DOWNLOADER_TEST_LOG", (m_home.Path() + "/second.log").c_str(), 1);
    const std::optional<int64_t> second = LaunchFileDownloader(id);
    Stop(*pid);
    if (second) Stop(*second);
    ASSERT_TRUE(completed) << test::ReadFile(Log());
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *pid);

    const auto lines = LogLines(Log());
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string>& loaded = lines[0];
    ASSERT_GE(loaded.size(), 5u);
    EXPECT_EQ(loaded[0], "loaded");
    EXPECT_EQ(loaded[1], "文件名：one.bin");
    EXPECT_EQ(loaded[2].rfind("文件大小：", 0), 0u);
    EXPECT_EQ(loaded[3], "文件MD5：" + md5);
    const std::string saved = m_home.Path() + "/Desktop/" + std::to_string(id) + "_one.bin";
    EXPECT_EQ(loaded[4], saved);
    EXPECT_EQ(CountSteps(Log(), "start"), 1u);
    EXPECT_EQ(CountSteps(Log(), "question"), 1u);
    EXPECT_EQ(CountSteps(Log(), "complete"), 1u);
    for (const auto& line : lines) {
        if (line[0] != "complete") continue;
        ASSERT_GE(line.size(), 4u);
        EXPECT_EQ(line[1], "下载进度(100%)");
        EXPECT_EQ(line[2], "100");
        EXPECT_EQ(line[3], "11");  // 打开文件 and 打开文件目录 enabled
    }
    const std::string bytes = test::ReadFile(saved);
    EXPECT_EQ(bytes.size(), size);
}

TEST(PrivateFolderTest, OnlyAPrivateRealFolderIsUsed) {
    test::TempFolder temp;
    const Config previous = CurrentConfig();
    Config config = previous;
    config.tempDir = temp.Path();
    SetConfig(config);
    const std::string expected = temp.Path() + "/yanzhou-" + std::to_string(::geteuid());

    const PathOrError folder = PrivateTempFolder();
    ASSERT_TRUE(folder) << folder.error;
    EXPECT_EQ(folder.path, expected);
    EXPECT_TRUE(WriteFileAtomically(folder.path, "_1_.exe", "first", 0700));
    EXPECT_TRUE(WriteFileAtomically(folder.path, "_1_.exe", "second", 0700));
    EXPECT_EQ(test::ReadFile(folder.path + "/_1_.exe"), "second");
    EXPECT_FALSE(WriteFileAtomically(folder.path, "../_1_.exe", "out", 0700));
    EXPECT_FALSE(WriteFileAtomically(folder.path, "", "out", 0700));

    // Opened to others: refused, and nothing is written into it.
    ASSERT_EQ(::chmod(expected.c_str(), 0777), 0);
    EXPECT_FALSE(PrivateTempFolder());
    EXPECT_FALSE(WriteFileAtomically(expected, "_2_.exe", "x", 0700));
    EXPECT_FALSE(LaunchFileDownloader(2));
    EXPECT_FALSE(test::FileExists(expected + "/_2_.exe"));

    // A link in its place, even to a private folder: refused.
    ASSERT_EQ(::chmod(expected.c_str(), 0700), 0);
    ASSERT_EQ(::rename(expected.c_str(), (temp.Path() + "/elsewhere").c_str()), 0);
    ASSERT_EQ(::symlink((temp.Path() + "/elsewhere").c_str(), expected.c_str()), 0);
    EXPECT_FALSE(PrivateTempFolder());
    EXPECT_FALSE(WriteFileAtomically(expected, "_3_.exe", "x", 0700));
    EXPECT_FALSE(test::FileExists(temp.Path() + "/elsewhere/_3_.exe"));
    SetConfig(previous);
}

}  // namespace
}  // namespace yz
