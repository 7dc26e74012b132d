// The transfer list's model and texts: speeds that do not jump, states as the queue moves, the
// status line, and finding an upload on the service's pages for its check.
#include <gtest/gtest.h>

#include <chrono>

#include "net/encoding.h"
#include "transfer/transfer_figures.h"
#include "transfer/transfer_history.h"
#include "transfer/upload_check.h"

namespace yz {
namespace {

using namespace std::chrono_literals;
using Clock = SpeedWindow::Clock;

// A 3 s window over cumulative byte counts: the speed is the count difference over the time
// difference between the oldest kept sample and the newest.
TEST(SpeedWindowTest, AveragesOverItsSpanAndStartsOverWhenTheCountGoesBack) {
    SpeedWindow window(3s);
    const Clock::time_point t0{};
    EXPECT_EQ(window.BytesPerSecond(), 0);
    window.Add(t0, 0);
    EXPECT_EQ(window.BytesPerSecond(), 0);  // one sample says nothing
    // A burst in one tick and silence in the next: the average over the span, not the tick.
    window.Add(t0 + 1s, 3000);
    window.Add(t0 + 2s, 3000);
    window.Add(t0 + 3s, 6000);
    // (6000 - 0) / (3 s - 0 s) = 2000, although the second between 1 s and 2 s had no bytes.
    EXPECT_DOUBLE_EQ(window.BytesPerSecond(), 2000);
    // Old samples leave the window.
    window.Add(t0 + 6s, 6000);
    // From 3 s to 6 s the count stayed 6000, so the speed is 0.
    EXPECT_DOUBLE_EQ(window.BytesPerSecond(), 0);
    window.Add(t0 + 7s, 7000);
    // (7000 - 6000) / (7 s - 3 s) = 250: the sample at 3 s is still the base at 7 s, so the span
    // measured can be longer than 3 s.
    EXPECT_NEAR(window.BytesPerSecond(), 1000.0 / 4, 1e-9);
    // A new try starts again from byte 0: no negative speed.
    window.Add(t0 + 8s, 10);
    // 10 is below the previous 7000, so the window restarts with one sample and reports 0.
    EXPECT_EQ(window.BytesPerSecond(), 0);
}

// Sizes from 1024 up get one decimal (1536 → 1.5 KB, 1258291 / 2^20 ≈ 1.2 MB), but 200 MB shows
// none; a negative size shows "--".
TEST(TransferFiguresTest, SizesSpeedsAndRemainingTimes) {
    const struct {
        int64_t bytes;
        const char* text;
    } sizes[] = {{-1, "--"},
                 {0, "0 B"},
                 {1023, "1023 B"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {1258291, "1.2 MB"},
                 {int64_t{5} << 30, "5.0 GB"},
                 {int64_t{200} << 20, "200 MB"}};
    for (const auto& c : sizes) EXPECT_EQ(FormatBytes(c.bytes), c.text) << c.bytes;

    EXPECT_EQ(FormatSpeed(0), "--");
    EXPECT_EQ(FormatSpeed(1258291), "1.2 MB/s");

    // 95 / 10 = 9.5 s shows as 10 s; 3050 / 10 = 305 s = 5 min 5 s; 7440 s = 2 h 4 min, with
    // seconds dropped once hours show; zero speed, a negative remainder or 2^50 s all give "--".
    const struct {
        int64_t remaining;
        double speed;
        const char* text;
    } times[] = {{100, 0, "--"},
                 {-1, 10, "--"},
                 {0, 10, "0 秒"},
                 {95, 10, "10 秒"},
                 {3050, 10, "5 分 5 秒"},
                 {7440, 1, "2 时 4 分"},
                 {int64_t{1} << 50, 1, "--"}};
    for (const auto& c : times) {
        EXPECT_EQ(FormatRemaining(c.remaining, c.speed), c.text) << c.remaining << "/" << c.speed;
    }
}

TEST(TransferFiguresTest, StatusLine) {
    StatusFigures idle;
    EXPECT_EQ(StatusLine(idle), "传输空闲");

    StatusFigures sending;
    sending.fileName = "报告.pdf";
    sending.percent = 45;
    sending.speed = 1258291;
    sending.waitingFiles = 3;
    EXPECT_EQ(StatusLine(sending), "正在上传 报告.pdf 45%  1.2 MB/s  还剩 3 个文件");

    // While registering, the percent, speed and waiting count are left out.
    StatusFigures registering = sending;
    registering.registering = true;
    registering.waitingFiles = 0;
    EXPECT_EQ(StatusLine(registering), "正在登记 报告.pdf");

    StatusFigures download;
    download.downloadPercent = 25;
    EXPECT_EQ(StatusLine(download), "正在下载 25%");
    download.fileName = "a.txt";
    download.percent = 0;
    // An upload at 0% with no speed still shows and is joined to the download part.
    EXPECT_EQ(StatusLine(download), "正在上传 a.txt 0%    正在下载 25%");
}

TEST(TransferHistoryTest, RowsFollowTheQueueAndTheUploadersReports) {
    TransferHistory history;
    std::vector<std::pair<uint64_t, UploadState>> told;
    history.SetStateListener([&](uint64_t id, UploadState state) { told.emplace_back(id, state); });
    // The paths do not exist, so each row's size is -1.
    history.SyncQueue({{1, "/no/such/a.txt"}, {2, "/no/such/b.txt"}, {3, "/no/such/c.txt"}});
    ASSERT_EQ(history.Rows().size(), 3u);
    EXPECT_EQ(history.Rows()[0].size, -1);

    history.SetState(1, UploadState::Sending);
    history.Sample(Clock::time_point{}, 0);
    // 500 bytes between samples 1 s apart make sent 500 and speed 500 B/s.
    history.Sample(Clock::time_point{} + 1s, 500);
    EXPECT_EQ(history.Row(1)->sent, 500);
    EXPECT_DOUBLE_EQ(history.Row(1)->speed, 500);
    history.SetState(1, UploadState::Failed);
    // A failed row's speed goes back to 0.
    EXPECT_EQ(history.Row(1)->speed, 0);

    // Entry 2 removed while waiting: its row goes. Entry 1 left the queue as failed: it stays.
    history.SyncQueue({{3, "/no/such/c.txt"}});
    ASSERT_EQ(history.Rows().size(), 2u);
    EXPECT_EQ(history.Rows()[0].id, 1u);
    EXPECT_EQ(history.Rows()[1].id, 3u);
    // A report for a row that is gone changes nothing.
    history.SetState(2, UploadState::Sending);
    EXPECT_FALSE(history.Row(2));
    history.Forget(1);
    EXPECT_FALSE(history.Row(1));

    // The listener hears Queued for each new row and every change of state, but nothing for the
    // report on gone row 2 or for Forget.
    const std::vector<std::pair<uint64_t, UploadState>> expected{{1, UploadState::Queued},
                                                                 {2, UploadState::Queued},
                                                                 {3, UploadState::Queued},
                                                                 {1, UploadState::Sending},
                                                                 {1, UploadState::Failed}};
    EXPECT_EQ(told, expected);
    EXPECT_STREQ(UploadStateText(UploadState::VerifyFailed), "校验失败");
}

TEST(UploadCheckTest, FindsTheNewestRowOfTheNameAndReadsTheMd5) {
    const auto row = [](int id, const std::string& name) {
        return "<div style=\"float:left;\"><a href=\"/ym.php?pid=" + std::to_string(id) +
               "\" target=\"_blank\" style=\"margin-left:5px;\">" + name +
               Gbk("&nbsp;</a></div><div style=\"float:right;\">大小：1 B&nbsp;上传于2026&nbsp;"
                   "下载量：0</div>\n");
    };
    const std::string page = row(7, Gbk("报告.pdf")) + row(9, "a&amp;b.txt") +
                             row(12, Gbk("报告.pdf")) + row(13, Gbk("报告.pdf.bak"));
    // Among three rows named 报告.pdf, pid 12 is the highest and wins; 报告.pdf.bak does not match
    // because the name must be exact.
    EXPECT_EQ(FindFileIdByName(page, Gbk("报告.pdf")), 12);
    // The page's &amp; is decoded before comparing, so a&b.txt finds pid 9.
    EXPECT_EQ(FindFileIdByName(page, "a&b.txt"), 9);
    EXPECT_EQ(FindFileIdByName(page, "none.txt"), 0);
    EXPECT_EQ(FindFileIdByName(page, ""), 0);

    // The digest is returned in lower case.
    EXPECT_EQ(Md5OnFilePage("<p>MD5:D41D8CD98F00B204E9800998ECF8427E</p>"),
              "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5OnFilePage("<p>no digest here</p>"), "");
}

}  // namespace
}  // namespace yz
