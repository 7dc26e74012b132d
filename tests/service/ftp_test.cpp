// The FTP host: uploads land in ROOT/web/ under the exact name bytes the client sent, the retry
// hook breaks one upload only, and the process stops on SIGTERM and with the process that
// started it.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "net/encoding.h"
#include "tests/support/file_bytes.h"
#include "tests/support/ftp_upload.h"
#include "tests/support/local_ftp.h"
#include "tests/support/temp_folder.h"

namespace yz::test {
namespace {

TEST(FtpServer, KeepsTheNameBytesAndTheContent) {
    TempFolder data;
    TempFolder local;
    LocalFtpServer ftp(data.Path());
    ASSERT_TRUE(ftp.Running());
    const std::string content = RandomBytes(300'000, 1);
    const std::string source = local.Path() + "/source.bin";
    WriteFile(source, content);

    // GBK names are not UTF-8 and must not be decoded, replaced or re-encoded on the way.
    const std::vector<std::string> names{Gbk("报告 1.txt"), "周报.xlsx", "plain.bin",
                                         std::string("\xff\xfe odd", 6)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto result = FtpUploadFile(ftp.WebAddress(FtpNameEscaped(name)), source);
        ASSERT_TRUE(result.ok) << result.error;
        const std::string landed = data.Path() + "/web/" + name;
        ASSERT_TRUE(std::filesystem::exists(landed));
        EXPECT_EQ(ReadFile(landed), content);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path() + "/web"),
                            std::filesystem::directory_iterator()),
              static_cast<long>(names.size()));
    EXPECT_TRUE(ftp.Stop());
}

TEST(FtpServer, DropAfterBreaksTheFirstLongUploadOnly) {
    TempFolder data;
    TempFolder local;
    LocalFtpServer ftp(data.Path(), {"--drop-after", "65536"});
    ASSERT_TRUE(ftp.Running());
    const std::string small = local.Path() + "/small.bin";
    const std::string big = local.Path() + "/big.bin";
    WriteFile(small, RandomBytes(1000, 2));
    const std::string content = RandomBytes(1'000'000, 2);
    WriteFile(big, content);

    // Below the threshold nothing happens, and the hook stays armed.
    EXPECT_TRUE(FtpUploadFile(ftp.WebAddress("small.bin"), small).ok);
    const auto broken = FtpUploadFile(ftp.WebAddress("big.bin"), big);
    EXPECT_FALSE(broken.ok);
    EXPECT_LT(std::filesystem::file_size(data.Path() + "/web/big.bin"), content.size());

    const auto retried = FtpUploadFile(ftp.WebAddress("big.bin"), big);
    ASSERT_TRUE(retried.ok) << retried.error;
    EXPECT_EQ(ReadFile(data.Path() + "/web/big.bin"), content);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

TEST(FtpServer, EndsWithTheProcessThatStartedIt) {
    TempFolder data;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        // A test process that crashes: it starts the server and vanishes without stopping it.
        LocalFtpServer ftp(data.Path());
        const int port = ftp.Port();
        (void)!write(fds[1], &port, sizeof port);
        _exit(0);
    }
    close(fds[1]);
    int port = 0;
    ASSERT_EQ(read(fds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(fds[0]);
    waitpid(starter, nullptr, 0);
    ASSERT_GT(port, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Accepts(port) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(Accepts(port));
}

}  // namespace
}  // namespace yz::test
