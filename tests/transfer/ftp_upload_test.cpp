/*
 * Runs FtpUploadClient against a local FTP server rooted at a temporary folder. Each test writes
 * local files, starts tasks built by test::FtpUploadTask, and waits on an EventRecorder for
 * kEventTaskEnd events. In those events, a is 1 on success and 0 on failure, value counts the
 * bytes sent, and task matches the number Start returned. Stored files under the server's web
 * folder are compared with what was sent. The tests also check that each failure gives exactly one
 * end event, that the next task may start from inside an end event, and that destroying a client
 * stops its upload.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/support/capture_server.h"
#include "tests/support/local_ftp.h"
#include "tests/support/md5_hex.h"
#include "tests/support/temp_folder.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/ftp_upload_client.h"

namespace yz {
namespace {

using namespace std::chrono_literals;
using test::EventRecorder;
using test::ReadFile;
using test::TaskEvent;
using test::WriteFile;

// GBK bytes of "中文 文件" with a blank in the middle, as the upload queue puts them into the
// address.
const std::string kGbkName = "\xD6\xD0\xCE\xC4 \xCE\xC4\xBC\xFE";

// Members are built in declaration order, so m_root exists before m_ftp serves from it.
class FtpUploadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops each test early when the local folder has no path or the server is not running.
        ASSERT_FALSE(m_local.Path().empty());
        ASSERT_TRUE(m_ftp.Running());
    }

    // A task as the upload queue fills it, the transfer type chosen per file.
    TaskParam Task(const std::string& localPath, const std::string& name) {
        // Transfer type 3, which the transfer-type test shows picks the mode from the file's
        // extension and BinaryTypes.
        return test::FtpUploadTask(m_ftp, localPath, name, 3, m_events.Handler());
    }

    std::string Local(const std::string& name, const std::string& bytes) {
        const std::string path = m_local.Path() + "/" + name;
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    // Reads what the server stored under the web folder of its root.
    std::string Arrived(const std::string& name) {
        return ReadFile(m_root.Path() + "/web/" + name);
    }
    bool ArrivedExists(const std::string& name) {
        return test::FileExists(m_root.Path() + "/web/" + name);
    }

    test::TempFolder m_local;
    test::TempFolder m_root;
    test::LocalFtpServer m_ftp{m_root.Path()};
    EventRecorder m_events;
};

TEST_F(FtpUploadTest, FilesArriveByteForByteUnderTheNameOfTheAddress) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty.zip", ""},
        {kGbkName + ".zip", std::string("\x00\x01\xFF\r\n\x1A", 6) + test::RandomBytes(1000, 1)},
        {"big.rar", test::RandomBytes(5 * 1024 * 1024 + 7, 2)},
        // Bytes that mean something in a URL reach the server as they are.
        {"100% a;type=a#b?.zip", "x"},
    };
    FtpUploadClient client;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Hashing is asked for every other task; a task without it reports no MD5.
        const bool hashed = i % 2 == 0;
        client.SetHashSentBytes(hashed);
        const int32_t number =
            client.Start(Task(Local("src" + std::to_string(i), c.bytes), c.name));
        ASSERT_GT(number, 0);
        // Asks for i + 1 end events because the recorder keeps those of earlier tasks, so back()
        // is this task's end.
        ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, i + 1));
        const TaskEvent end = m_events.Events().back();
        EXPECT_EQ(end.task, number);
        EXPECT_EQ(end.a, 1);
        EXPECT_TRUE(client.LastTaskSucceeded());
        // These tasks use type 3 with names that either lack an extension found in the default
        // binary types or have one in it. The stored bytes must match either way, and for these
        // cases the value equals the file size.
        EXPECT_EQ(end.value, static_cast<int64_t>(c.bytes.size()));
        ASSERT_TRUE(ArrivedExists(c.name));
        EXPECT_TRUE(Arrived(c.name) == c.bytes);
        EXPECT_EQ(client.LastTaskMd5(), hashed ? test::Md5Hex(c.bytes) : "");
    }
    EXPECT_EQ(m_events.Count(kEventTaskEnd), cases.size());
}

TEST_F(FtpUploadTest, AnUploadReplacesAFileOfThatName) {
    // The old file is longer than the new one, so an upload that wrote over it without truncating
    // would leave 'o' bytes behind.
    WriteFile(m_root.Path() + "/web/same.zip", std::string(100000, 'o'));
    FtpUploadClient client;
    client.Start(Task(Local("new", "short"), "same.zip"));
    ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd));
    EXPECT_EQ(Arrived("same.zip"), "short");
}

TEST_F(FtpUploadTest, TransferTypeChoosesTheModeAndFilesArriveUnchangedInBoth) {
    // ASCII mode sends every LF as CR LF, which this server turns back into LF: the bytes on
    // the wire tell the mode, the stored file must be the same in both.
    const std::string bytes = "a\r\nb\nc\r" + test::RandomBytes(5000, 6) + "\n";
    int64_t lineFeeds = 0;
    // Each LF gains a CR on the wire in ASCII mode. For example, an ASCII case expects
    // bytes.size() + lineFeeds as its value.
    for (const char c : bytes) lineFeeds += c == '\n' ? 1 : 0;
    struct Case {
        int32_t type;
        std::string name;
        std::string binaryTypes;
        bool binary;
    };
    // Type 1 is binary and type 2 ASCII whatever the name. Type 3 is binary only when the
    // extension, compared with its case, is found in BinaryTypes, so ".ra" matches inside ".rar"
    // but ".ZIP" does not match.
    const std::vector<Case> cases = {
        {1, "one.txt", kDefaultBinaryTypes, true},
        {2, "two.zip", kDefaultBinaryTypes, false},
        {3, "three.zip", kDefaultBinaryTypes, true},
        {3, "four.txt", kDefaultBinaryTypes, false},
        {3, "five", kDefaultBinaryTypes, false},     // no extension
        {3, "six.ZIP", kDefaultBinaryTypes, false},  // case counts
        {3, "seven.ra", kDefaultBinaryTypes, true},  // found inside ".rar"
        {3, "eight.txt", ".exe|.txt", true},
        {7, "nine.txt", kDefaultBinaryTypes, true},  // an unknown type changes no byte
    };
    FtpUploadClient client;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        TaskParam task = Task(Local("t" + std::to_string(i), bytes), c.name);
        task.TransferType = c.type;
        task.BinaryTypes = c.binaryTypes;
        client.Start(task);
        ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, i + 1));
        const TaskEvent end = m_events.Events().back();
        EXPECT_EQ(end.a, 1);
        EXPECT_EQ(end.value, static_cast<int64_t>(bytes.size()) + (c.binary ? 0 : lineFeeds));
        EXPECT_TRUE(Arrived(c.name) == bytes);
    }
}

TEST_F(FtpUploadTest, EveryFailureEndsWithOneFailedEndEvent) {
    const std::string file = Local("f", "data");
    struct Case {
        std::string what;
        TaskParam task;
    };
    // Each case differs from a good task in one way: the login, the server, the local file, the
    // remote folder or name, or the scheme.
    std::vector<Case> cases;
    {
        TaskParam task = Task(file, "denied.zip");
        task.Password = "wrong";
        cases.push_back({"refused log-in", task});
    }
    {
        TaskParam task = Task(file, "anon.zip");
        task.UserName = "anonymous";
        task.Password = kAnonymousPassword;
        cases.push_back({"no anonymous account", task});
    }
    {
        TaskParam task = Task(file, "nobody.zip");
        task.Address = "ftp://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/web/x";
        cases.push_back({"nobody listening", task});
    }
    cases.push_back({"missing local file", Task(m_local.Path() + "/none", "missing.zip")});
    cases.push_back({"a folder as local file", Task(m_local.Path(), "folder.zip")});
    // Lambdas called in place build tasks whose address differs from the one the fixture gives.
    cases.push_back({"STOR refused: no such folder", [&] {
                         TaskParam task = Task(file, "x.zip");
                         task.Address = "ftp://127.0.0.1:" + std::to_string(m_ftp.Port()) +
                                        "/no/such/folder/x.zip";
                         return task;
                     }()});
    // ".." names the web folder itself, so the server refuses to store onto it.
    cases.push_back({"STOR refused: the name is a folder", Task(file, "..")});
    cases.push_back({"address without a name", [&] {
                         TaskParam task = Task(file, "");
                         return task;
                     }()});
    cases.push_back({"not an FTP address", [&] {
                         TaskParam task = Task(file, "x");
                         task.Address = "http://127.0.0.1/web/x";
                         return task;
                     }()});

    FtpUploadClient client;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int32_t number = client.Start(cases[i].task);
        ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, i + 1));
        const TaskEvent end = m_events.Events().back();
        // A failing task still gets a number from Start, and its end event carries that number.
        EXPECT_EQ(end.task, number);
        EXPECT_EQ(end.a, 0);
        EXPECT_FALSE(client.LastTaskSucceeded());
    }
    // One good upload after them: had any failure sent a second end event, it would show here.
    client.Start(Task(file, "after.zip"));
    ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, cases.size() + 1));
    EXPECT_EQ(m_events.Events().back().a, 1);
    EXPECT_EQ(m_events.Count(kEventTaskEnd), cases.size() + 1);
    // The refused login stored nothing.
    EXPECT_FALSE(ArrivedExists("denied.zip"));
}

TEST_F(FtpUploadTest, AServerStartedAgainOnTheSamePortTakesTheNextUpload) {
    // The connection of the last upload went with the old server; the next upload must not
    // try to carry on over it.
    const std::string good = Local("good", "hello");
    FtpUploadClient client;
    // The first server is stopped so the new one can take its port. Each round starts a fresh
    // server with a new root and takes the port it actually got.
    int port = m_ftp.Port();
    m_ftp.Stop();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        test::TempFolder root;
        test::LocalFtpServer ftp(root.Path(), {"--port", std::to_string(port)});
        ASSERT_TRUE(ftp.Running());
        port = ftp.Port();
        // A failure sits between two good uploads, so a failed task must not spoil the task after
        // it.
        for (const std::string& local : {good, m_local.Path() + "/none", good}) {
            TaskParam task = Task(local, "g.zip");
            task.Address = ftp.WebAddress("g.zip");
            const size_t ends = m_events.Count(kEventTaskEnd);
            client.Start(task);
            ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, ends + 1));
            EXPECT_EQ(m_events.Events().back().a, local == good ? 1 : 0);
        }
        // The second good upload replaced the first, leaving "hello".
        EXPECT_EQ(ReadFile(root.Path() + "/web/g.zip"), "hello");
    }
}

TEST_F(FtpUploadTest, TheNextUploadStartsFromInsideTheEndEvent) {
    const std::string second = test::RandomBytes(300000, 3);
    FtpUploadClient client;
    const TaskParam next = Task(Local("second", second), "second.zip");
    std::thread::id eventThread;
    int64_t sentRightAfterStart = -1;
    int32_t nextNumber = 0;
    m_events.SetHook([&](const TaskEvent& event) {
        // The nextNumber check means only the first end event starts a task; later events,
        // including the second task's own end, pass through.
        if (event.code != kEventTaskEnd || nextNumber != 0) return;
        eventThread = std::this_thread::get_id();
        nextNumber = client.Start(next);
        sentRightAfterStart = client.BytesSent();  // the new task's, which has sent nothing yet
    });
    const int32_t first =
        client.Start(Task(Local("first", test::RandomBytes(200000, 4)), "first.zip"));
    // Two end events: the first task's, then the one for the task started inside the hook.
    ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, 2));
    const auto events = m_events.Events();
    EXPECT_EQ(events[0].task, first);
    EXPECT_EQ(events[1].task, nextNumber);
    EXPECT_EQ(events[1].a, 1);
    EXPECT_EQ(sentRightAfterStart, 0);
    // End events arrive on a thread other than the test's.
    EXPECT_NE(eventThread, std::this_thread::get_id());
    EXPECT_EQ(Arrived("second.zip"), second);
}

TEST_F(FtpUploadTest, BytesSentFollowTheRunningTaskAndDestroyingStopsIt) {
    SharedTransferEngine();  // the engine thread is the process's, not the client's
    // Threads are counted after the shared engine exists, so a thread left behind by the client
    // shows as a difference at the end.
    const int threadsBefore = test::ThreadCount();
    const std::string big = Local("big", test::RandomBytes(8 * 1024 * 1024, 5));
    auto client = std::make_unique<FtpUploadClient>();
    EXPECT_EQ(client->BytesSent(), 0);
    TaskParam task = Task(big, "slow.zip");
    task.SpeedLimit = 256 * 1024;  // about 30 s for the whole file
    client->Start(task);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Polls for up to 30 s until the first bytes are counted.
    while (client->BytesSent() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    const int64_t sent = client->BytesSent();
    EXPECT_GT(sent, 0);
    // Part of the file is sent but not all of it, so the upload is still running when the client
    // is destroyed.
    EXPECT_LT(sent, 8 * 1024 * 1024);

    const auto before = std::chrono::steady_clock::now();
    // Destroying the client stops the running upload.
    client.reset();
    // Well within the program's one second; the bound only catches a wait for the whole file.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    // A task stopped by destroying its client sends no end event.
    EXPECT_EQ(m_events.Count(kEventTaskEnd), 0u);
    EXPECT_EQ(test::ThreadCount(), threadsBefore);
}

}  // namespace
}  // namespace yz
