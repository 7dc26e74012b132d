// DownloaderWindow in-process against the local service and a capture server: the page's
// fields in the controls, the download to the proposed path, the end recognised by the MD5
// once, and the pages the downloader must not trip over.
#include "downloader/downloader_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "downloader/file_digest.h"
#include "net/encoding.h"
#include "net/web_request.h"
#include "tests/support/capture_server.h"
#include "tests/support/event_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/local_service.h"
#include "tests/support/service_base.h"
#include "tests/support/service_file.h"
#include "tests/support/temp_folder.h"

namespace yz {
namespace {

class DownloaderWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt's desktop location follows HOME.
        const char* home = std::getenv("HOME");
        if (home) m_oldHome = home;
        ASSERT_FALSE(m_home.Path().empty());
        setenv("HOME", m_home.Path().c_str(), 1);
        ::mkdir(Desktop().c_str(), 0700);
    }
    void TearDown() override {
        if (m_oldHome) setenv("HOME", m_oldHome->c_str(), 1);
    }
    std::string Desktop() const { return m_home.Path() + "/Desktop"; }

    // A window whose desktop questions are recorded; `answer` is the closing question's.
    std::unique_ptr<DownloaderWindow> Open(const std::string& programName, bool answer) {
        DownloaderWindow::Seams seams;
        seams.askOpenFile = [this, answer] {
            ++m_questions;
            return answer;
        };
        seams.openPath = [this](const QString& path) { m_opened.push_back(path.toStdString()); };
        seams.chooseFolder = [this] { return m_chosenFolder; };
        auto window = std::make_unique<DownloaderWindow>(programName, seams);
        window->show();
        return window;
    }
    static QString Caption(const DownloaderWindow& window, const char* name) {
        if (auto* label = window.findChild<QLabel*>(QString::fromUtf8(name))) return label->text();
        if (auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(name))) return edit->text();
        return QStringLiteral("<no such control>");
    }
    static bool Enabled(const DownloaderWindow& window, const char* button) {
        return window.findChild<QPushButton*>(QString::fromUtf8(button))->isEnabled();
    }
    static int Bar(const DownloaderWindow& window) {
        return window.findChild<QProgressBar*>(QStringLiteral("进度条1"))->value();
    }

    test::TempFolder m_home;
    std::optional<std::string> m_oldHome;
    int m_questions = 0;
    std::vector<std::string> m_opened;
    QString m_chosenFolder;
};

TEST_F(DownloaderWindowTest, AServiceFileIsShownDownloadedAndConfirmedOnce) {
    test::TempFolder data;
    // Slow enough for several ticks while bytes are coming.
    test::LocalService service({"--data", data.Path(), "--rate-per-connection", "1500000"});
    ASSERT_TRUE(service.Running());
    test::ServiceBaseOverride base(service.Base());
    const auto made = test::MakeServiceFile(service, "report.bin", 8 * 1024 * 1024 + 3);
    ASSERT_TRUE(made);
    const std::string id = made->id;
    const std::string md5 = made->md5;

    auto window = Open("_" + id + "_.exe", true);
    EXPECT_EQ(Caption(*window, "标签1").toStdString(), "文件名：加载中……");
    EXPECT_FALSE(Enabled(*window, "按钮1"));
    ASSERT_TRUE(test::WaitUntil([&] { return window->Loaded(); }));
    EXPECT_EQ(window->FileId(), id);
    EXPECT_EQ(Caption(*window, "标签1").toStdString(), "文件名：report.bin");
    EXPECT_EQ(Caption(*window, "标签2").toStdString().rfind("文件大小：", 0), 0u);
    EXPECT_EQ(Caption(*window, "标签3").toStdString(), "文件MD5：" + md5);
    const std::string path = Desktop() + "/" + id + "_report.bin";
    EXPECT_EQ(Caption(*window, "编辑框1").toStdString(), path);
    EXPECT_EQ(window->DownloadUrl(), service.Base() + "/up/" + id + "_report.bin");
    ASSERT_TRUE(Enabled(*window, "按钮1"));

    const int64_t hashedBefore = BytesReadForDigests();
    window->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
    EXPECT_FALSE(Enabled(*window, "按钮1"));
    EXPECT_TRUE(window->Timer()->isActive());
    EXPECT_EQ(window->Timer()->interval(), 2000);
    ASSERT_TRUE(test::WaitUntil([&] { return window->Complete(); }, 60000));
    test::RunEventsFor(2500);  // a tick more: nothing may happen twice
    const int64_t hashed = BytesReadForDigests() - hashedBefore;

    EXPECT_EQ(window->CompletionCount(), 1);
    EXPECT_EQ(m_questions, 1);
    EXPECT_FALSE(window->Timer()->isActive());
    EXPECT_EQ(Caption(*window, "标签4").toStdString(), "下载进度(100%)");
    EXPECT_EQ(Bar(*window), 100);
    EXPECT_TRUE(Enabled(*window, "按钮3"));
    EXPECT_TRUE(Enabled(*window, "按钮4"));
    EXPECT_EQ(FileMd5(path).value_or(""), md5);
    // One pass followed the download and read each byte of the file once; most of them while
    // the bytes were still coming (about five seconds at this rate), not after the end.
    EXPECT_EQ(window->PassCount(), 1);
    EXPECT_EQ(hashed, 8 * 1024 * 1024 + 3);
    EXPECT_LE(window->TailBytesHashed(), (8 * 1024 * 1024 + 3) / 2);
    // Yes opened the file; the folder button opens its folder.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], path);
    window->findChild<QPushButton*>(QStringLiteral("按钮4"))->click();
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[1], Desktop() + "/");
}

TEST_F(DownloaderWindowTest, AFailedDownloadIsNotConfirmedButTheRightFileLaterIs) {
    test::TempFolder data;
    test::LocalService service({"--data", data.Path(), "--rate-per-connection", "4000000"});
    ASSERT_TRUE(service.Running());
    test::ServiceBaseOverride base(service.Base());
    const int64_t size = 4 * 1024 * 1024;
    const auto made = test::MakeServiceFile(service, "cut.bin", size);
    ASSERT_TRUE(made);
    const std::string id = made->id;
    // Every answer of the file breaks off after 64 KiB, more often than a connection may resume
    // its range: the download fails with its first bytes followed (and its digest begun) and
    // most of the file empty.
    ASSERT_EQ(ReadPage(service.Base() + "/_test/drop-up?after=65536&times=1000"), "ok");

    std::vector<std::string> steps;
    DownloaderWindow::Seams seams;
    seams.askOpenFile = [this] {
        ++m_questions;
        return false;
    };
    seams.trace = [&steps](const std::string& line) { steps.push_back(line); };
    DownloaderWindow window("_" + id + "_.exe", seams);
    window.show();
    ASSERT_TRUE(test::WaitUntil([&] { return window.Loaded(); }));
    window.StartFileDownload();
    const auto saw = [&steps](const std::string& step) {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    };
    ASSERT_TRUE(test::WaitUntil([&] { return saw("mismatch"); }, 60000));
    EXPECT_TRUE(saw("ended"));
    EXPECT_FALSE(window.Complete());
    EXPECT_EQ(m_questions, 0);
    EXPECT_TRUE(window.Timer()->isActive());  // never reported: the ticks go on

    // The right bytes arrive under the path some other way: the next tick confirms them,
    // from a digest started afresh.
    ASSERT_EQ(ReadPage(service.Base() + "/_test/drop-up?times=0"), "ok");
    const std::string bytes = ReadPage(window.DownloadUrl());
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), size);
    const std::string path = Caption(window, "编辑框1").toStdString();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(test::WaitUntil([&] { return window.Complete(); }, 20000));
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(window.CompletionCount(), 1);
}

TEST_F(DownloaderWindowTest, MarkersAndTheDigestInOtherLetterCaseStillComplete) {
    const std::string bytes = "the file's bytes";
    test::CaptureServer server;
    ASSERT_TRUE(server.Listening());
    test::ServiceBaseOverride base(server.Base());
    const std::string digest = [&] {
        const std::string path = m_home.Path() + "/probe";
        std::ofstream(path, std::ios::binary) << bytes;
        std::string d = FileMd5(path).value_or("");  // the page gives it in capitals
        for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return d;
    }();
    server.SetResponse(test::CaptureServer::Answer("", bytes));
    server.QueueResponse(test::CaptureServer::Answer(
        "Content-Type: text/html\r\n", Gbk("<H2>报告.TXT</h2><P>文件大小：16 B&NBSP;</P><p>Md5:" +
                                           digest + "</p><p>下载地址：9_a.txt</P>")));

    auto window = Open("_9_.exe", false);
    ASSERT_TRUE(test::WaitUntil([&] { return window->Loaded(); }));
    EXPECT_EQ(Caption(*window, "标签1").toStdString(), "文件名：报告.TXT");
    EXPECT_EQ(Caption(*window, "标签2").toStdString(), "文件大小：16 B");
    EXPECT_EQ(Caption(*window, "标签3").toStdString(), "文件MD5：" + digest);
    EXPECT_EQ(Caption(*window, "编辑框1").toStdString(), Desktop() + "/9_a.txt");

    window->StartFileDownload();
    ASSERT_TRUE(test::WaitUntil([&] { return window->Complete(); }));
    EXPECT_EQ(test::ReadFile(Desktop() + "/9_a.txt"), bytes);
    // No: nothing is opened, the buttons work all the same.
    EXPECT_EQ(m_questions, 1);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(Enabled(*window, "按钮3"));
    EXPECT_EQ(Bar(*window), 100);
    window->findChild<QPushButton*>(QStringLiteral("按钮4"))->click();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], Desktop() + "/");
}

TEST_F(DownloaderWindowTest, APageWithoutMarkersLeavesBareCaptionsAndAUsableButton) {
    test::CaptureServer server(test::CaptureServer::Answer("", "<html>gone</html>"));
    ASSERT_TRUE(server.Listening());
    test::ServiceBaseOverride base(server.Base());
    auto window = Open("_-1_.exe", true);
    ASSERT_TRUE(test::WaitUntil([&] { return window->Loaded(); }));
    EXPECT_NE(server.LastRequest().find("GET /ym.php?pid=-1 "), std::string::npos)
        << server.LastRequest();
    EXPECT_EQ(Caption(*window, "标签1").toStdString(), "文件名：");
    EXPECT_EQ(Caption(*window, "标签2").toStdString(), "文件大小");
    EXPECT_EQ(Caption(*window, "标签3").toStdString(), "文件MD5：");
    EXPECT_EQ(Caption(*window, "编辑框1").toStdString(), Desktop() + "/");
    EXPECT_EQ(window->DownloadUrl(), server.Base() + "/up/");
    EXPECT_TRUE(Enabled(*window, "按钮1"));
}

TEST_F(DownloaderWindowTest, AChosenFolderGivesAWellFormedPathAndCancelKeepsIt) {
    test::CaptureServer server(
        test::CaptureServer::Answer("", Gbk("<h2>a</h2>下载地址：5_../../escape.txt<")));
    ASSERT_TRUE(server.Listening());
    test::ServiceBaseOverride base(server.Base());
    auto window = Open("_5_.exe", true);
    ASSERT_TRUE(test::WaitUntil([&] { return window->Loaded(); }));
    // The page's text is one file name on the desktop, never a way out of it.
    const std::string proposed = Caption(*window, "编辑框1").toStdString();
    EXPECT_EQ(proposed.rfind(Desktop() + "/", 0), 0u);
    EXPECT_EQ(proposed.find('/', Desktop().size() + 1), std::string::npos) << proposed;
    const std::string name = proposed.substr(Desktop().size() + 1);

    const struct {
        QString chosen;
        std::string path;
    } cases[] = {
        {QStringLiteral("/"), "/" + name},
        {QString::fromStdString(m_home.Path()), m_home.Path() + "/" + name},
        {QString::fromStdString(m_home.Path() + "/"), m_home.Path() + "/" + name},
    };
    for (const auto& c : cases) {
        m_chosenFolder = c.chosen;
        window->findChild<QPushButton*>(QStringLiteral("按钮2"))->click();
        EXPECT_EQ(Caption(*window, "编辑框1").toStdString(), c.path);
    }
    m_chosenFolder.clear();
    window->ChooseSaveFolder();
    EXPECT_EQ(Caption(*window, "编辑框1").toStdString(), cases[2].path);
}

}  // namespace
}  // namespace yz
