// The transfer centre over the real FTP server and service: files dropped on the window go up,
// their rows pass through every state to the check of their MD5 on the service, the status
// strip follows; a file changed on the FTP side before its registration fails the check and
// goes up again with "重试"; a transfer that breaks off is sent again and registered once.
#include "transfer/transfer_centre.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>

#include "core/context.h"
#include "net/text.h"
#include "tests/browser/upload_fixture.h"
#include "tests/support/local_ftp.h"
#include "tests/support/service_file.h"
#include "transfer/download_manager.h"
#include "transfer/transfer_list_window.h"
#include "transfer/upload_panel.h"
#include "transfer/uploader.h"

namespace yz::test {
namespace {

using namespace std::chrono_literals;
using Trail = std::vector<UploadState>;

class TransferCentreTest : public UploadFixture {
  protected:
    // The upload queue's fixture with the centre on top. `ftpArgs` go to the FTP server (e.g.
    // --drop-after).
    void Start(std::vector<std::string> ftpArgs = {}, std::vector<std::string> serviceArgs = {}) {
        StartUploads(std::move(ftpArgs), std::move(serviceArgs));
        ASSERT_FALSE(HasFatalFailure());
        m_uploads->Queue().SetRetryDelays({10ms, 10ms, 10ms});
        m_uploads->Queue().History().SetStateListener([this](uint64_t id, UploadState state) {
            std::lock_guard lock(m_trailsMutex);
            m_trails[id].push_back(state);
        });

        m_status = new QLabel(&m_dropTarget);
        m_listButton = new QPushButton(&m_dropTarget);
        TransferCentreParts parts;
        parts.uploads = m_uploads.get();
        parts.downloads = &m_downloads;
        parts.downloadTotal = [this] { return m_downloadTotal.load(); };
        parts.uploadFolderLabel = m_panel->uploadFolderLabel;
        parts.statusLabel = m_status;
        parts.listButton = m_listButton;
        parts.owner = &m_dropTarget;
        m_centre = std::make_unique<TransferCentre>(m_context, parts);
        AcceptFileDrops(&m_dropTarget, m_centre.get(), [this] { return m_signedIn; });
    }

    void TearDown() override {
        m_centre.reset();
        UploadFixture::TearDown();
    }

    // What the window system delivers for a drop of these paths: enter, then drop, to the
    // window itself or to a child of it (the web page, a list).
    void Drop(const std::vector<std::string>& paths, QWidget* onto = nullptr) {
        QWidget* target = onto ? onto : &m_dropTarget;
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        data.setUrls(urls);
        const QPointF at(20, 20);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    bool Idle() const { return m_button->isEnabled() && m_queue->count() == 0; }

    std::map<uint64_t, Trail> Trails() {
        std::lock_guard lock(m_trailsMutex);
        return m_trails;
    }

    // The state shown in the transfer list for the file of that name.
    QString ListState(const std::string& name) {
        TransferListWindow* list = m_centre->TransferList();
        if (!list) return {};
        m_centre->Refresh();
        for (int r = 0; r < list->Table()->rowCount(); ++r) {
            if (list->Table()->item(r, 0)->text().toStdString() == name) {
                return list->Table()->item(r, 2)->text();
            }
        }
        return {};
    }

    int Registrations() const {
        const auto requests = ServiceRequests(*m_service);
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const auto& r) {
            return r.rfind("GET /tjwj.php?", 0) == 0;
        }));
    }

    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

    DesktopRecorder m_desktop;
    QWidget m_dropTarget;
    QLabel* m_status = nullptr;
    QPushButton* m_listButton = nullptr;
    std::unique_ptr<TransferCentre> m_centre;
    bool m_signedIn = true;
    DownloadManager m_downloads;
    std::atomic<int64_t> m_downloadTotal{0};
    std::mutex m_trailsMutex;
    std::map<uint64_t, Trail> m_trails;
};

const Trail kVerified{UploadState::Queued, UploadState::Sending, UploadState::Registering,
                      UploadState::Done, UploadState::Verified};

TEST_F(TransferCentreTest, DroppedFilesGoUpThroughEveryStateAndTheStripFollows) {
    Start();
    EXPECT_EQ(m_status->text().toStdString(), "传输空闲");
    m_listButton->click();
    ASSERT_NE(m_centre->TransferList(), nullptr);
    EXPECT_TRUE(m_centre->TransferList()->isVisible());

    // The registration waits, so the strip and the list can be seen in that state.
    ServiceHook(*m_service, "/_test/hold?path=/tjwj.php");
    const std::string first = MakeFile("报告.pdf", std::string(200000, 'r'));
    const std::string second = MakeFile("b.txt", "second");
    Drop({first, second}, m_status);  // over a child of the window
    EXPECT_TRUE(WaitUntil(
        [&] { return m_status->text().toStdString() == "正在登记 报告.pdf  还剩 1 个文件"; }));
    EXPECT_EQ(ListState("报告.pdf").toStdString(), "登记中");
    EXPECT_EQ(ListState("b.txt").toStdString(), "排队中");
    ServiceHook(*m_service, "/_test/release?path=/tjwj.php");

    ASSERT_TRUE(WaitUntil([&] { return Idle(); }, 60000));
    EXPECT_TRUE(WaitUntil([&] { return m_status->text().toStdString() == "传输空闲"; }));
    const auto trails = Trails();
    ASSERT_EQ(trails.size(), 2u);
    for (const auto& [id, trail] : trails) EXPECT_EQ(trail, kVerified) << id;
    EXPECT_EQ(ListState("报告.pdf").toStdString(), "已校验");
    EXPECT_EQ(ListState("b.txt").toStdString(), "已校验");
    EXPECT_EQ(Count(m_context.log.Text(), "上传完成！"), 2);
    // The list shows the log, read-only.
    EXPECT_TRUE(m_centre->TransferList()->LogBox()->isReadOnly());
    EXPECT_NE(
        m_centre->TransferList()->LogBox()->toPlainText().indexOf(QStringLiteral("上传完成！")),
        -1);
}

TEST_F(TransferCentreTest, AFileChangedBeforeItsRegistrationFailsTheCheckAndGoesUpAgainOnRetry) {
    Start();
    ServiceHook(*m_service, "/_test/hold?path=/tjwj.php");
    const std::string path = MakeFile("c.txt", "the bytes that were sent");
    Drop({path});
    m_centre->OpenTransferList();
    ASSERT_TRUE(WaitUntil([&] { return ListState("c.txt") == QStringLiteral("登记中"); }));
    // A file queued behind it is taken off the list again with "移除".
    Drop({MakeFile("q.txt", "queued")});
    TransferListWindow* list = m_centre->TransferList();
    ASSERT_EQ(ListState("q.txt"), QStringLiteral("排队中"));
    list->Table()->selectRow(1);
    EXPECT_FALSE(list->RetryButton()->isEnabled());
    ASSERT_TRUE(list->RemoveButton()->isEnabled());
    list->RemoveButton()->click();
    EXPECT_EQ(ListState("q.txt"), QString());
    EXPECT_EQ(m_uploads->Queue().Queue().Entries().size(), 1u);
    // Someone else's bytes under that name on the FTP side: the service registers those.
    std::ofstream(m_ftp->Root() + "/web/c.txt", std::ios::binary) << "other bytes";
    ServiceHook(*m_service, "/_test/release?path=/tjwj.php");
    ASSERT_TRUE(WaitUntil([&] { return ListState("c.txt") == QStringLiteral("校验失败"); }));
    EXPECT_EQ(Count(m_context.log.Text(), "上传完成！"), 1);  // the log says what the service said

    // "重试" on the row: the file is queued again and now arrives as it is.
    list->Table()->selectRow(0);
    EXPECT_FALSE(list->RemoveButton()->isEnabled());
    ASSERT_TRUE(list->RetryButton()->isEnabled());
    list->RetryButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return ListState("c.txt") == QStringLiteral("已校验"); }, 60000));
    EXPECT_EQ(list->Table()->rowCount(), 1);
    EXPECT_EQ(Count(m_context.log.Text(), "上传完成！"), 2);

    // "打开所在文件夹" on the finished row opens the file's folder.
    list->Table()->selectRow(0);
    ASSERT_TRUE(list->OpenFolderButton()->isEnabled());
    list->OpenFolderButton()->click();
    EXPECT_EQ(m_desktop.OpenedAddresses(),
              std::vector<std::string>{
                  QUrl::fromLocalFile(m_local.path() + "/").toString().toStdString()});
}

TEST_F(TransferCentreTest, TheDownloadWindowsTaskShowsItsShareAndSpeed) {
    // Slow enough to be seen while it runs.
    Start({}, {"--rate-per-connection", "400000"});
    const auto made = MakeServiceFile(*m_service, "d.bin", 2000000);
    ASSERT_TRUE(made);
    TaskParam task;
    task.Address = m_service->Base() + "/up/" + made->id + "_d.bin";
    task.LocalPath = m_local.path().toStdString() + "/";
    task.Connections = 3;
    task.OnEvent = [this](int32_t code, int32_t, int64_t value, int32_t, int32_t) {
        if (code == kEventTotalSize) m_downloadTotal = value;
        return 0;
    };
    m_centre->OpenTransferList();
    ASSERT_TRUE(m_downloads.AddTask(task));
    // A share above 0 and a speed once a few ticks have gone by.
    EXPECT_TRUE(WaitUntil([&] {
        const std::string line = m_status->text().toStdString();
        return line.rfind("正在下载 ", 0) == 0 && line.find("/s") != std::string::npos &&
               line != "正在下载 0%";
    }));
    EXPECT_TRUE(
        m_centre->TransferList()->DownloadLabel()->text().startsWith(QStringLiteral("正在下载：")));
    EXPECT_TRUE(WaitUntil([&] { return m_status->text() == QStringLiteral("传输空闲"); }, 60000));
    EXPECT_EQ(m_centre->TransferList()->DownloadLabel()->text(), QStringLiteral("没有下载任务"));
}

TEST_F(TransferCentreTest, ABrokenTransferIsSentAgainAndRegisteredOnce) {
    Start({"--drop-after", "262144"});
    std::string bytes(2 * 1024 * 1024, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 31 % 251);
    Drop({MakeFile("big.bin", bytes)});
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }, 60000));
    EXPECT_EQ(m_uploads->Queue().LastTaskRetries(), 1);  // the server did break the first try
    EXPECT_EQ(Registrations(), 1);
    EXPECT_EQ(Count(m_context.log.Text(), "上传完成！"), 1);
    EXPECT_EQ(Count(m_context.log.Text(), "上传失败"), 0);
    const auto trails = Trails();
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails.begin()->second, kVerified);
}

TEST_F(TransferCentreTest, ARefusedLogInFailsAtOnce) {
    Start();
    // A retry would wait a minute: the wait below would run out first.
    m_uploads->Queue().SetRetryDelays({60s, 60s, 60s});
    m_user->setText("nobody");
    Drop({MakeFile("d.txt", "d")});
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }, 20000));
    EXPECT_EQ(Registrations(), 0);
    const auto trails = Trails();
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails.begin()->second,
              (Trail{UploadState::Queued, UploadState::Sending, UploadState::Failed}));
    m_centre->OpenTransferList();
    EXPECT_EQ(ListState("d.txt").toStdString(), "失败");
}

TEST_F(TransferCentreTest, FoldersAndDropsBeforeSignInQueueNothing) {
    Start();
    const std::string file = MakeFile("e.txt", "e");
    Drop({file, m_local.path().toStdString()});
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"暂不支持上传文件夹，请选择文件"});
    m_signedIn = false;
    Drop({file});
    // A window of its own (as the sign-in window is) takes no drops for the queue either.
    QWidget other;
    m_signedIn = true;
    Drop({file}, &other);
    QApplication::processEvents();
    EXPECT_EQ(m_queue->count(), 0);
    EXPECT_TRUE(m_uploads->Queue().Queue().Empty());
    EXPECT_EQ(m_context.log.Text(), "");
}

}  // namespace
}  // namespace yz::test
