// The client's private temp folder: it is made closed to others, and any folder at that path
// that another user could have prepared (a symlink, someone else's folder, an open mode) is
// refused. Files written there replace what is at their name instead of following it.
#include "core/private_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace yz::test {
namespace {

std::string OwnFolderName(const std::string& parent) {
    return parent + "/yanzhou-" + std::to_string(::geteuid());
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(PrivateFolder, IsCreatedClosedToOthersEvenUnderAWideUmask) {
    TempFolder parent;
    const mode_t old = ::umask(0077 | 0200);  // a umask that would take the owner's write bit
    const PathOrError folder = PrivateFolderUnder(parent.Path());
    ::umask(old);
    ASSERT_TRUE(folder) << folder.error;
    EXPECT_EQ(folder.path, OwnFolderName(parent.Path()));
    EXPECT_EQ(ModeOf(folder.path), 0700u);
    // A second call finds and accepts it.
    EXPECT_TRUE(PrivateFolderUnder(parent.Path()));
}

TEST(PrivateFolder, RefusesWhatAnotherUserCouldHavePrepared) {
    struct Case {
        const char* what;
        void (*prepare)(const std::string& path, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"a symlink to another folder",
         [](const std::string& path, const std::string& elsewhere) {
             ::mkdir(elsewhere.c_str(), 0700);
             ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
         }},
        {"a plain file",
         [](const std::string& path, const std::string&) { std::ofstream(path) << "x"; }},
        {"a folder others may enter",
         [](const std::string& path, const std::string&) {
             ::mkdir(path.c_str(), 0700);
             ::chmod(path.c_str(), 0755);
         }},
        {"a folder others may write",
         [](const std::string& path, const std::string&) {
             ::mkdir(path.c_str(), 0700);
             ::chmod(path.c_str(), 01777);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder parent;
        c.prepare(OwnFolderName(parent.Path()), parent.Path() + "/elsewhere");
        const PathOrError folder = PrivateFolderUnder(parent.Path());
        EXPECT_FALSE(folder);
        EXPECT_TRUE(folder.path.empty());
        EXPECT_FALSE(folder.error.empty());
    }
}

TEST(PrivateFolder, RefusesAFolderOfAnotherOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    TempFolder parent;
    const std::string path = OwnFolderName(parent.Path());
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
    EXPECT_FALSE(PrivateFolderUnder(parent.Path()));
}

TEST(PrivateFolder, WritingReplacesASymlinkAtTheNameWithoutTouchingItsTarget) {
    TempFolder parent;
    const PathOrError folder = PrivateFolderUnder(parent.Path());
    ASSERT_TRUE(folder) << folder.error;
    const std::string victim = parent.Path() + "/victim";
    std::ofstream(victim) << "keep";
    ASSERT_EQ(::symlink(victim.c_str(), (folder.path + "/1.htm").c_str()), 0);

    const std::string bytes("page\0with a zero byte", 21);
    const PathOrError written = WriteFileAtomically(folder.path, "1.htm", bytes);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(written.path, folder.path + "/1.htm");
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_EQ(ReadFile(written.path), bytes);
    EXPECT_EQ(ModeOf(written.path), 0600u);

    // Writing again replaces the file; a program gets its own mode.
    ASSERT_TRUE(WriteFileAtomically(folder.path, "1.htm", "second", 0700));
    EXPECT_EQ(ReadFile(written.path), "second");
    EXPECT_EQ(ModeOf(written.path), 0700u);
}

TEST(PrivateFolder, WritesOnlyPlainNamesAndLeavesNoTempFileBehind) {
    TempFolder parent;
    const PathOrError folder = PrivateFolderUnder(parent.Path());
    ASSERT_TRUE(folder) << folder.error;
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteFileAtomically(folder.path, name, "x"));
    }
    EXPECT_FALSE(WriteFileAtomically(parent.Path() + "/missing", "1.htm", "x"));
    ASSERT_TRUE(WriteFileAtomically(folder.path, "1.htm", "x"));
    // Only the file itself is left: no temp file of the refused or finished writes.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"1.htm"});
}

}  // namespace
}  // namespace yz::test
