// Transfers that break off: an FTP upload is tried again from byte 0 and arrives whole, with
// the MD5 of what was sent; a refused log-in is not tried again; a download connection that
// breaks off asks for the rest of its range and the file arrives byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "net/web_request.h"
#include "tests/support/local_ftp.h"
#include "tests/support/local_service.h"
#include "tests/support/md5_hex.h"
#include "tests/support/service_file.h"
#include "tests/support/temp_folder.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/download_manager.h"
#include "transfer/ftp_upload_client.h"

namespace yz {
namespace {

using namespace std::chrono_literals;

TEST(FtpRetryTest, ABrokenUploadIsSentAgainFromByteZeroAndArrivesWhole) {
    test::TempFolder local;
    test::TempFolder root;
    test::LocalFtpServer ftp(root.Path(), {"--drop-after", "262144"});
    ASSERT_TRUE(ftp.Running());
    const std::string bytes = test::RandomBytes(3 * 1024 * 1024 + 11, 1);
    const std::string path = local.Path() + "/big.bin";
    ASSERT_TRUE(test::WriteFile(path, bytes));

    test::EventRecorder events;
    FtpUploadClient client;
    client.SetRetryDelays({10ms, 10ms, 10ms});
    client.SetHashSentBytes(true);
    client.Start(test::FtpUploadTask(ftp, path, "big.bin", 1, events.Handler()));
    ASSERT_TRUE(events.WaitFor(kEventTaskEnd));
    EXPECT_EQ(events.Count(kEventTaskEnd), 1u);
    EXPECT_EQ(events.Events().back().a, 1);
    EXPECT_EQ(client.LastTaskRetries(), 1);
    EXPECT_EQ(test::ReadFile(root.Path() + "/web/big.bin"), bytes);
    EXPECT_EQ(client.LastTaskMd5(), test::Md5Hex(bytes));
}

TEST(FtpRetryTest, FailuresThatWouldOnlyRepeatAreNotTriedAgain) {
    test::TempFolder local;
    test::TempFolder root;
    test::LocalFtpServer ftp(root.Path());
    ASSERT_TRUE(ftp.Running());
    const std::string path = local.Path() + "/f.txt";
    ASSERT_TRUE(test::WriteFile(path, "data"));
    struct Case {
        const char* what;
        TaskParam task;
    };
    test::EventRecorder events;
    TaskParam refused = test::FtpUploadTask(ftp, path, "f.txt", 1, events.Handler());
    refused.Password = "wrong";
    const Case cases[] = {
        {"refused log-in", refused},
        {"missing local file",
         test::FtpUploadTask(ftp, local.Path() + "/none", "n.txt", 1, events.Handler())},
    };
    FtpUploadClient client;
    // Long delays: a retry would show as a time-out of the wait below.
    client.SetRetryDelays({60s, 60s, 60s});
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        client.Start(cases[k].task);
        ASSERT_TRUE(events.WaitFor(kEventTaskEnd, k + 1));
        EXPECT_EQ(events.Events().back().a, 0);
        EXPECT_EQ(client.LastTaskRetries(), 0);
        EXPECT_EQ(client.LastTaskMd5(), "");
    }
}

TEST(DownloadResumeTest, ConnectionsThatBreakOffFetchTheRestOfTheirRange) {
    test::TempFolder data;
    test::TempFolder saved;
    test::LocalService service({"--data", data.Path()});
    ASSERT_TRUE(service.Running());
    const auto made = test::MakeServiceFile(service, "r.bin", 3 << 20);
    ASSERT_TRUE(made);
    // More drops than connections: every connection breaks off once, some twice.
    ReadPage(service.Base() + "/_test/drop-up?after=100000&times=5");

    const auto end =
        test::DownloadToEnd(service.Base() + "/up/" + made->id + "_r.bin", saved.Path(), 3);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->a, 1);
    const std::string bytes = test::ReadFile(saved.Path() + "/r.bin");
    EXPECT_EQ(bytes.size(), size_t{3} << 20);
    EXPECT_EQ(test::Md5Hex(bytes), made->md5);
}

TEST(DownloadResumeTest, AConnectionThatKeepsBreakingFailsTheTask) {
    test::TempFolder data;
    test::TempFolder saved;
    test::LocalService service({"--data", data.Path()});
    ASSERT_TRUE(service.Running());
    const auto made = test::MakeServiceFile(service, "k.bin", 1 << 20);
    ASSERT_TRUE(made);
    ReadPage(service.Base() + "/_test/drop-up?after=1000&times=1000");

    const auto end =
        test::DownloadToEnd(service.Base() + "/up/" + made->id + "_k.bin", saved.Path(), 1);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->a, 0);
}

}  // namespace
}  // namespace yz
