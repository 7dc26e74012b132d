// DownloadWindow: the percentage its timer shows from the manager's counts, the total kept
// between downloads, closing that only hides, the address trimmed and the current folder.
#include "transfer/download_window.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/event_wait.h"
#include "tests/support/temp_folder.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/download_manager.h"
#include "transfer/download_progress.h"

namespace yz {
namespace {

// Answers every request with `head` and the first bytes of a body, then sends nothing more
// and keeps the connection open: a download that stays at a known count.
class StallingServer {
  public:
    // Binds to loopback with port 0 from the zeroed address, then reads the port the kernel chose
    // back through getsockname. If bind, listen or getsockname fails, the constructor returns
    // early: m_port stays 0 and no thread is started.
    StallingServer(std::string head, size_t bodyBytes)
        : m_answer(std::move(head) + std::string(bodyBytes, 'x')) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listen, 8) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Shutting down the listening socket makes the blocking accept in Serve fail, so the thread
    // returns and can be joined. The clients are closed only after the join, because Serve appends
    // to m_clients without a lock.
    ~StallingServer() {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_thread.joinable()) m_thread.join();
        for (const int client : m_clients) ::close(client);
    }
    // Only meaningful once the constructor has bound; after a failed bind it names port 0.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

  private:
    void Serve() {
        for (;;) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) return;
            char request[4096];
            std::string got;
            // Reads until the blank line that ends the request headers, or until the peer closes
            // or errors. Any request body is ignored.
            while (got.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, request, sizeof request, 0);
                if (n <= 0) break;
                got.append(request, static_cast<size_t>(n));
            }
            ::send(client, m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
            // The socket is kept open rather than closed, so the download sees a live connection
            // that never delivers the rest of the body.
            m_clients.push_back(client);
        }
    }

    std::string m_answer;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::vector<int> m_clients;
};

class DownloadWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { m_previousFolder = QDir::currentPath(); }
    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    // Waits through test::WaitUntil until the label text equals text exactly, giving up after ms
    // milliseconds.
    bool LabelReads(const DownloadWindow& window, const std::string& text, int ms = 15000) {
        return test::WaitUntil([&] { return window.ProgressLabel()->text().toStdString() == text; },
                               ms);
    }
    void Download(DownloadWindow& window, const std::string& address) {
        window.AddressBox()->setText(QString::fromStdString(address));
        window.DownloadButton()->click();
    }

    QString m_previousFolder;
};

// Each row gives done and total bytes with the expected label and bar. A total of 0 gives 0%
// whatever is done. Halves round up: 1/200 is 0.5% and becomes 1%, while 1/201 stays at 0%, and
// 199/200 (99.5%) becomes 100%.
TEST(DownloadProgressTest, PercentRoundsHalvesAwayFromZero) {
    const struct {
        int64_t done, total;
        const char* label;
        int bar;
    } cases[] = {
        {0, 0, "已完成：0%", 0},           {500, 0, "已完成：0%", 0},
        {500, 2000, "已完成：25%", 25},    {1, 200, "已完成：1%", 1},
        {1, 201, "已完成：0%", 0},         {199, 200, "已完成：100%", 100},
        {2000, 2000, "已完成：100%", 100}, {0, 2000, "已完成：0%", 0},
    };
    for (const auto& c : cases) {
        const DownloadProgressView view = DownloadProgressOf(c.done, c.total);
        EXPECT_EQ(view.label, c.label) << c.done << "/" << c.total;
        EXPECT_EQ(view.bar, c.bar) << c.done << "/" << c.total;
    }
    // Spaces and the escaped multi-byte characters are stripped from both ends while the inner
    // space stays. A tab or newline is not trimmed, and an address of only spaces becomes empty.
    EXPECT_EQ(TrimDownloadAddress(" \xE3\x80\x80 http://a/b c \xE3\x80\x80 "), "http://a/b c");
    EXPECT_EQ(TrimDownloadAddress("\thttp://a/\n"), "\thttp://a/\n");
    EXPECT_EQ(TrimDownloadAddress("   "), "");
}

TEST_F(DownloadWindowTest, TheLabelFollowsTheManagersCountsAndTheLastKnownTotal) {
    DownloadManager manager;
    DownloadWindow window(manager);
    // Before the first tick the label shows the waiting text; after one 1000 ms tick it reads 0%,
    // since there is no task yet.
    window.OpenDownloadWindow();
    EXPECT_EQ(window.ProgressLabel()->text().toStdString(), "等候指令……");
    EXPECT_TRUE(window.Timer()->isActive());
    EXPECT_EQ(window.Timer()->interval(), 1000);
    EXPECT_TRUE(LabelReads(window, "已完成：0%"));

    {
        // 500 of 2,000 bytes.
        StallingServer server("HTTP/1.1 200 OK\r\nContent-Length: 2000\r\n\r\n", 500);
        Download(window, server.Base() + "/a.bin");
        ASSERT_TRUE(LabelReads(window, "已完成：25%"));
        EXPECT_EQ(window.ProgressBar()->value(), 25);

        // Closing only hides: the window, its timer and the download go on.
        EXPECT_FALSE(window.close());
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.Timer()->isActive());
        EXPECT_TRUE(manager.HasTask());
        // A second click while it runs is ignored.
        Download(window, "http://127.0.0.1:1/other.bin");
        // Runs events for longer than one timer interval, so any change a second task made would
        // reach the label.
        test::RunEventsFor(1200);
        window.OpenDownloadWindow();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ProgressLabel()->text().toStdString(), "已完成：25%");
    }
    // The server is gone: the task fails, the manager drops it and reports 0 bytes.
    ASSERT_TRUE(LabelReads(window, "已完成：0%"));
    // Leaving the block above destroyed the server and closed the stalled connection.
    EXPECT_EQ(window.ProgressBar()->value(), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !manager.HasTask(); }));

    // A download whose size only shows at its end is measured against the previous total.
    StallingServer unsized("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 1000);
    Download(window, unsized.Base() + "/b.bin");
    // The reply has no Content-Length, so the total is unknown. 1000 bytes measured against the
    // 2000 kept from the first download gives 50%.
    EXPECT_TRUE(LabelReads(window, "已完成：50%"));
    EXPECT_EQ(window.ProgressBar()->value(), 50);
}

TEST_F(DownloadWindowTest, AnAddressWithSpacesAroundItLandsInTheCurrentFolder) {
    test::TempFolder served;
    test::TempFolder current;
    const std::string bytes = test::RandomBytes(300000, 3);
    ASSERT_TRUE(test::WriteFile(served.Path() + "/got.bin", bytes));
    test::RangeServer server(served.Path());
    ASSERT_TRUE(server.Running());
    // TearDown restores the previous current folder.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(current.Path())));

    DownloadManager manager;
    DownloadWindow window(manager);
    // The address is padded on both sides with spaces and the escaped multi-byte characters. The
    // file must still be named from the path and land in the current folder.
    Download(window, "  \xE3\x80\x80" + server.Base() + "/got.bin \xE3\x80\x80");
    ASSERT_TRUE(test::WaitUntil(
        [&] { return test::FileExists(current.Path() + "/got.bin") && !manager.HasTask(); }));
    EXPECT_TRUE(manager.LastTaskSucceeded());
    EXPECT_TRUE(test::ReadFile(current.Path() + "/got.bin") == bytes);
}

}  // namespace
}  // namespace yz
