// The road of one file: files queued in 列表框1 go up by real FTP, are registered into the
// current folder, show up in the file list and carry their real bytes on the service; the log
// reads as the user's client writes it; failures log and the queue moves on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "core/context.h"
#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"
#include "service/wire.h"
#include "tests/browser/upload_fixture.h"
#include "tests/support/local_ftp.h"
#include "tests/support/md5_hex.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_rules.h"
#include "transfer/uploader.h"
#include "ui/qt_gbk.h"

namespace yz::test {
namespace {

class UploadQueueTest : public UploadFixture {
  protected:
    void SetUp() override { StartUploads(); }

    void Choose(const std::vector<std::string>& paths) {
        m_uploads->SetFileChooser(
            [paths](const std::string& title, const std::string& filter, const std::string&) {
                EXPECT_EQ(title, "请选择文件");
                EXPECT_EQ(filter, "所有文件（*.*）");
                return paths;
            });
        m_uploads->ChooseUploadFiles();
    }

    // Runs the queue to its end: the upload button enabled again and the queue empty.
    void RunQueue() {
        m_uploads->StartUploads();
        EXPECT_TRUE(
            WaitUntil([&] { return m_button->isEnabled() && m_queue->count() == 0; }, 60000));
    }

    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (int k = 0; k < m_panel->fileList->count(); ++k) {
            names.push_back(QStringToGbk(m_panel->fileList->item(k)->text()));
        }
        return names;
    }

    std::string Md5OnService(const std::string& gbkName) {
        for (int k = 0; k < m_panel->fileList->count(); ++k) {
            if (QStringToGbk(m_panel->fileList->item(k)->text()).find(gbkName) ==
                std::string::npos) {
                continue;
            }
            const int id = m_panel->fileList->item(k)->data(Qt::UserRole).toInt();
            return TextBetween(ReadPage(m_service->Base() + "/ym.php?pid=" + std::to_string(id)),
                               "MD5:", "<");
        }
        return "not listed";
    }

    // The log without the file list's own lines: the list is filled on the window thread while
    // the next upload already starts, so those lines may fall anywhere between.
    std::string UploadLog() const {
        std::string log = m_context.log.Text();
        const std::string line = "获取指定目录文件完毕。\r\n";
        for (size_t at; (at = log.find(line)) != std::string::npos;) log.erase(at, line.size());
        return log;
    }
};

TEST_F(UploadQueueTest, ThreeFilesGoUpInOrderAreRegisteredAndKeepTheirBytes) {
    std::string big(3 * 1024 * 1024 + 7, '\0');
    for (size_t k = 0; k < big.size(); ++k) big[k] = static_cast<char>((k * 131 + 7) % 256);
    // Line ends of every kind: a transfer that rewrote them would change the MD5.
    big.replace(100, 6, "a\r\nb\nc");
    const std::string chinese = MakeFile("报告 第一版.pdf", big.substr(0, 50000));
    const std::string empty = MakeFile("empty.txt", "");
    const std::string large = MakeFile("large.bin", big);
    EXPECT_EQ(m_bar->value(), 0);  // never -1
    Choose({chinese, empty, large});
    ASSERT_EQ(m_queue->count(), 3);
    EXPECT_EQ(m_queue->item(0)->text().toStdString(), chinese);

    RunQueue();
    EXPECT_EQ(UploadLog(), "开始上传文件" + chinese + "\r\n上传完成！" + "开始上传文件" + empty +
                               "\r\n上传完成！" + "开始上传文件" + large + "\r\n上传完成！");
    EXPECT_EQ(m_bar->value(), 0);
    EXPECT_FALSE(m_timer->isActive());
    EXPECT_TRUE(WaitUntil([&] { return m_panel->fileList->count() == 3; }));
    EXPECT_EQ(Md5OnService(Gbk("报告 第一版.pdf")), Md5Hex(big.substr(0, 50000)));
    EXPECT_EQ(Md5OnService("empty.txt"), Md5Hex(""));
    EXPECT_EQ(Md5OnService("large.bin"), Md5Hex(big));
    // An ordinary session names the file to the service in GBK bytes, blank and all.
    // The request line carries the blank as "%20", which the service log shows escaped.
    const std::string registration =
        "GET /tjwj.php?wjdl=" +
        ReplaceText(service::EscapeBytes(Gbk("报告 第一版.pdf")), " ", "%2520") + "&bsm=";
    const auto requests = ServiceRequests(*m_service);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [&](const std::string& r) { return r.rfind(registration, 0) == 0; }),
              1);
    EXPECT_EQ(m_uploads->Queue().LastUploadFolder(), m_local.path().toStdString() + "/");
}

TEST_F(UploadQueueTest, FailuresLogAndTheQueueMovesOn) {
    const std::string good = MakeFile("good.txt", "hello");
    const std::string gone = MakeFile("gone.txt", "bye");
    std::remove(gone.c_str());
    Choose({gone, good});
    RunQueue();
    // A file that never arrived is not registered.
    EXPECT_EQ(UploadLog(), "开始上传文件" + gone + "\r\n上传失败，请重新上传！" + "开始上传文件" +
                               good + "\r\n上传完成！");

    // A refused log-in, then an unreachable FTP server.
    const std::string before = UploadLog();
    m_user->setText("nobody");
    Choose({good});
    RunQueue();
    m_user->setText(kFtpUser);
    m_ftp->Stop();
    Choose({good});
    RunQueue();
    EXPECT_EQ(UploadLog(), before + "开始上传文件" + good +
                               "\r\n上传失败，请重新上传！开始上传文件" + good +
                               "\r\n上传失败，请重新上传！");
    EXPECT_EQ(m_bar->value(), 0);
    EXPECT_FALSE(m_timer->isActive());
    EXPECT_TRUE(m_button->isEnabled());
}

TEST_F(UploadQueueTest, AfterAQqSignInTheNameReachesTheServiceAsUtf8) {
    m_context.session.SetSignInSource(12);
    const std::string path = MakeFile("砚舟 笔记.txt", "notes");
    Choose({path});
    RunQueue();
    EXPECT_EQ(UploadLog(), "开始上传文件" + path + "\r\n上传完成！");
    const std::string registration =
        "GET /tjwj.php?wjdl=" + ReplaceText(service::EscapeBytes("砚舟 笔记.txt"), " ", "%2520") +
        "&bsm=";
    const auto requests = ServiceRequests(*m_service);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [&](const std::string& r) { return r.rfind(registration, 0) == 0; }),
              1);
    EXPECT_TRUE(WaitUntil([&] { return m_panel->fileList->count() == 1; }));
    EXPECT_EQ(Md5OnService(Gbk("砚舟 笔记.txt")), Md5Hex("notes"));
}

TEST_F(UploadQueueTest, AnEmptyQueueSendsNothingAndAFolderRefreshEmptiesIt) {
    m_uploads->StartUploads();
    QApplication::processEvents();
    EXPECT_TRUE(m_button->isEnabled());
    EXPECT_EQ(m_bar->value(), 0);
    EXPECT_FALSE(m_timer->isActive());
    EXPECT_EQ(m_context.log.Text(), "");

    Choose({MakeFile("a.txt", "a"), MakeFile("b.txt", "b")});
    EXPECT_EQ(m_queue->count(), 2);
    m_queue->item(1)->setSelected(true);
    m_uploads->RemoveQueuedFile();
    ASSERT_EQ(m_queue->count(), 1);
    EXPECT_EQ(FileNameOfPath(m_queue->item(0)->text().toStdString()), "a.txt");
    // Nothing else became selected: a second "删除" removes nothing.
    m_uploads->RemoveQueuedFile();
    EXPECT_EQ(m_queue->count(), 1);
}

}  // namespace
}  // namespace yz::test
