// The folder window: opening, picking, creating, deleting, modifying and confirming.
#include "browser/folder_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "net/encoding.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/capture_server.h"
#include "ui/qt_gbk.h"

namespace yz::test {
namespace {

// Opens a FolderWindow over the signed-in session and counts each call of its main-list reload
// callback in m_mainReloads.
class FolderWindowTest : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // Stops the panel's combo timer so it cannot fire during the event processing these tests
        // cause.
        m_panel->timer->stop();
    }

    std::unique_ptr<FolderWindow> Open() {
        // The window gets the session, the panel's upload label it rewrites, the counting callback
        // and the panel window as parent. Its constructor already sends requests, which
        // TakeRequests then discards.
        auto window = std::make_unique<FolderWindow>(
            m_session, m_panel->uploadFolderLabel, [this] { ++m_mainReloads; }, &m_panel->window);
        TakeRequests();
        return window;
    }

    template <typename T>
    static T* Control(FolderWindow& w, const char* name) {
        // Controls are found by objectName, given here as UTF-8; a missing one records a failure
        // and returns null.
        T* control = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QComboBox* Folders(FolderWindow& w) { return Control<QComboBox>(w, "组合框1"); }
    static QComboBox* Levels(FolderWindow& w) { return Control<QComboBox>(w, "组合框2"); }

    // What the user does: pick an entry of 组合框1.
    static void Pick(FolderWindow& w, int index) {
        Folders(w)->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice;
        // emitting it by hand stands for that choice.
        emit Folders(w)->activated(index);
    }

    static std::vector<int> Ids(QComboBox* combo) {
        std::vector<int> ids;
        // itemData reads Qt::UserRole by default, where the folder ids are kept.
        for (int k = 0; k < combo->count(); ++k) ids.push_back(combo->itemData(k).toInt());
        return ids;
    }

    // Converted to GBK to compare with Gbk(...) strings.
    std::string UploadLabel() const { return QStringToGbk(m_panel->uploadFolderLabel->text()); }

    int m_mainReloads = 0;
};

TEST_F(FolderWindowTest, OpeningShowsTheSecondFolderAsCurrentAndNoLevels) {
    m_session.SetCurrentFolderId(14);
    auto w = Open();
    EXPECT_EQ(w->windowTitle().toStdString(), "选择与创建目录");
    EXPECT_EQ(w->size(), QSize(285, 228));
    EXPECT_EQ(Ids(Folders(*w)), (std::vector<int>{0, 11, 12, 13, 14}));
    EXPECT_EQ(Folders(*w)->currentIndex(), 1);
    // Opening replaced the session's folder 14 with the id of the second entry.
    EXPECT_EQ(m_session.CurrentFolderId(), 11);
    EXPECT_EQ(UploadLabel(), Gbk("上传文件夹：我的文档"));
    EXPECT_EQ(Levels(*w)->count(), 0);

    // What the user sees, and what stands out of view.
    const QRect inside(0, 0, 285, 228);
    for (const char* name : {"组合框1", "编辑框2", "按钮1"}) {
        EXPECT_TRUE(inside.contains(Control<QWidget>(*w, name)->geometry())) << name;
    }
    // These controls sit wholly outside the 285x228 client area, so the user cannot see them,
    // though the tests reach them by name.
    for (const char* name : {"按钮3", "按钮2", "按钮5", "编辑框3", "组合框2"}) {
        EXPECT_FALSE(inside.intersects(Control<QWidget>(*w, name)->geometry())) << name;
    }
    EXPECT_EQ(Control<QPushButton>(*w, "按钮1")->text().toStdString(), "创建");
}

TEST_F(FolderWindowTest, AnAccountWithoutFoldersOffersTheDefaultFolderUnselected) {
    SignIn("empty", "empty123");
    m_session.SetCurrentFolderId(0);
    auto w = Open();
    EXPECT_EQ(Ids(Folders(*w)), std::vector<int>{0});
    EXPECT_EQ(QStringToGbk(Folders(*w)->itemText(0)), Gbk("默认文件夹"));
    // With the default folder as the only entry, nothing is selected.
    EXPECT_EQ(Folders(*w)->currentIndex(), -1);
    EXPECT_EQ(UploadLabel(), Gbk("选择文件夹：默认文件夹"));

    // Confirming with nothing chosen must not make a folder -1 current for the uploads.
    w->ConfirmFolderChoice();
    // The folder stays 0; the index -1 is not taken as a folder id.
    EXPECT_EQ(m_session.CurrentFolderId(), 0);
}

TEST_F(FolderWindowTest, PickingAFolderPreselectsItsLevelAndDoesNotOfferItself) {
    auto w = Open();
    Pick(*w, 3);  // 旅行照片 (13), inside 图片 (12)
    EXPECT_EQ(QStringToGbk(Control<QLineEdit>(*w, "编辑框3")->text()), Gbk("旅行照片"));
    EXPECT_EQ(m_session.CurrentFolderId(), 13);
    EXPECT_EQ(UploadLabel(), Gbk("上传文件夹：旅行照片"));
    // Every folder but the picked one (13), with its parent 12 selected.
    EXPECT_EQ(Ids(Levels(*w)), (std::vector<int>{0, 11, 12, 14}));
    EXPECT_EQ(Levels(*w)->currentData().toInt(), 12);
    const auto requests = TakeRequests();
    // The pick sends the attribute page of 13 first, then the folder page.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /mlsx.php?pid=13&zh=" + m_session.AccountKey() + " ", 0), 0u);
    EXPECT_EQ(requests[1].rfind("GET /sc/index.php?zh=" + m_session.AccountKey() + " ", 0), 0u);

    Pick(*w, 1);  // 我的文档 (11), a first-level folder
    EXPECT_EQ(Ids(Levels(*w)), (std::vector<int>{0, 12, 13, 14}));
    // A first-level folder has level 0, the default folder.
    EXPECT_EQ(Levels(*w)->currentData().toInt(), 0);
}

TEST_F(FolderWindowTest, ALevelThatMatchesNoEntryLeavesNoLevelSelected) {
    auto w = Open();
    // An attribute page that cannot be read names no parent.
    CaptureServer server(CaptureServer::Answer("", SamplePage("folders_three.htm")));
    ServiceBaseOverride base(server.Base());
    Pick(*w, 2);  // 图片 (12); the stand-in page lists 0, 11, 12
    EXPECT_EQ(Ids(Levels(*w)), (std::vector<int>{0, 11}));
    EXPECT_EQ(Levels(*w)->currentIndex(), -1);
}

TEST_F(FolderWindowTest, CreatingPostsTheNameAsUtf8UnderTheCurrentFolderAndCloses) {
    BrowserPanel& p = *m_panel;
    auto w = Open();
    Pick(*w, 2);  // 图片 (12)
    TakeRequests();
    // A space and non-ASCII characters check the encoding of the body.
    Control<QLineEdit>(*w, "编辑框2")->setText(QStringLiteral("新建 夹"));
    Control<QPushButton>(*w, "按钮1")->click();

    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"创建成功！"});
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(m_mainReloads, 1);
    const auto requests = TakeRequests();
    ASSERT_FALSE(requests.empty());
    // The log shows the body escaped, but the length field counts the raw UTF-8 bytes: 5 for
    // "fwmm=", 6 for 新建, 1 for the space, 3 for 夹 and 8 for "&ejml=12" make 23.
    const std::string body = "fwmm=" + LogEscaped("新建 夹") + "&ejml=12";
    EXPECT_EQ(requests[0], "POST /post/cjml.php?zh=" + m_session.AccountKey() + " " +
                               std::to_string(std::string("fwmm=新建 夹&ejml=12").size()) + "\t" +
                               body);
    // The reload made the second row current again, and it lists the new folder.
    EXPECT_EQ(m_session.CurrentFolderId(), 11);
    // The five folders plus the new one.
    EXPECT_EQ(Folders(*w)->count(), 6);
    (void)p;
}

TEST_F(FolderWindowTest, OpenedFromTheMainWindowACreateReloadsTheMainFolderList) {
    BrowserPanel& p = *m_panel;
    p.browser->LoadFolderList();
    ASSERT_EQ(p.folderList->count(), 5);
    // The window loads its folders before it shows; act once it is up.
    bool sawWindow = false;
    QTimer poll;
    // The panel window is the context, so the connection ends with it.
    QObject::connect(&poll, &QTimer::timeout, &p.window, [&] {
        auto* w = p.window.findChild<FolderWindow*>();
        if (!w || !w->isVisible()) return;
        poll.stop();
        sawWindow = w->isModal();
        Control<QLineEdit>(*w, "编辑框2")->setText(QStringLiteral("新的"));
        Control<QPushButton>(*w, "按钮1")->click();
    });
    poll.start(10);
    // The modal window runs its own event loop; the poll timer fires inside it every 10 ms until
    // the window is visible, then fills the name and clicks "创建".
    p.folderWindow->click();  // returns when the window has closed
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"创建成功！"});
    EXPECT_EQ(p.folderList->count(), 6);
    // Once closed, no FolderWindow is left as a child of the panel window.
    EXPECT_EQ(p.window.findChild<FolderWindow*>(), nullptr);
}

// Stand-in answers of the create script: what is left after removing "\r\n" decides.
struct CreateAnswerCase {
    const char* answer;
    // In these cases the answers left with three bytes, "abc" and "\r\nok5\r\n" giving "ok5",
    // count as created; "ok", "1", "ab" and the empty answer do not.
    bool created;
};

class CreateAnswers : public FolderWindowTest,
                      public testing::WithParamInterface<CreateAnswerCase> {};

TEST_P(CreateAnswers, NeedThreeBytesWithoutLineBreaks) {
    auto w = Open();
    CaptureServer server(CaptureServer::Answer("", GetParam().answer));
    ServiceBaseOverride base(server.Base());
    Control<QLineEdit>(*w, "编辑框2")->setText(QStringLiteral("x"));
    w->CreateFolder();
    EXPECT_EQ(m_desktop.MessageTexts(),
              std::vector<std::string>{GetParam().created ? "创建成功！" : "创建失败！"});
    // Only a creation accepts the dialog; a failure rejects it.
    EXPECT_EQ(w->result(), GetParam().created ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(m_mainReloads, GetParam().created ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, CreateAnswers,
                         testing::Values(CreateAnswerCase{"ok", false},
                                         CreateAnswerCase{"1\r\n", false},
                                         CreateAnswerCase{"\r\nab\r\n", false},
                                         CreateAnswerCase{"", false}, CreateAnswerCase{"abc", true},
                                         CreateAnswerCase{"\r\nok5\r\n", true}));

TEST_F(FolderWindowTest, CreatingWithAnUnreachableServiceFails) {
    auto w = Open();
    // Nothing listens on ClosedPort, so the request fails and is reported like a refused answer.
    ServiceBaseOverride base("http://127.0.0.1:" + std::to_string(ClosedPort()));
    w->CreateFolder();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"创建失败！"});
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// "修改" checks in order and stops at the first refusal, sending nothing.
struct ModifyRefusal {
    const char* name;
    int folder;   // index in 组合框1
    int levelId;  // id to select in 组合框2 after a refill; -1 selects nothing
    const char* newName;
    const char* message;
};

class ModifyRefusals : public FolderWindowTest,
                       public testing::WithParamInterface<ModifyRefusal> {};

TEST_P(ModifyRefusals, ComeInOrder) {
    const ModifyRefusal& c = GetParam();
    auto w = Open();
    Folders(*w)->setCurrentIndex(c.folder);
    // Called by hand because setCurrentIndex emits no activated, and so refills nothing.
    w->RefillParentChoices();
    // findData(-1) finds nothing and returns -1, so setCurrentIndex(-1) clears the level.
    Levels(*w)->setCurrentIndex(Levels(*w)->findData(c.levelId));
    Control<QLineEdit>(*w, "编辑框3")->setText(QString::fromUtf8(c.newName));
    TakeRequests();
    Control<QPushButton>(*w, "按钮5")->click();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{c.message});
    // A refusal sends no request.
    EXPECT_TRUE(TakeRequests().empty());
}

// The cases pin the order: the default folder is refused before anything else, a folder chosen as
// its own level before the name, and an empty name before a missing level.
INSTANTIATE_TEST_SUITE_P(
    Checks, ModifyRefusals,
    testing::Values(ModifyRefusal{"DefaultFolder", 0, 0, "", "无法修改默认目录！"},
                    ModifyRefusal{"OwnLevel", 2, 12, "", "子目录不能是自己！"},
                    ModifyRefusal{"EmptyName", 2, 0, "", "新目录名不能为空！"},
                    ModifyRefusal{"EmptyNameAndNoLevel", 2, -1, "", "新目录名不能为空！"},
                    ModifyRefusal{"NoLevel", 2, -1, "新名", "请选择一个目录级别"}),
    [](const testing::TestParamInfo<ModifyRefusal>& info) { return info.param.name; });

TEST_F(FolderWindowTest, ModifyingSendsTheWholeBodyAsUtf8) {
    auto w = Open();
    Pick(*w, 2);  // 图片 (12)
    // Moves 图片 (12) below Software (14) while renaming it.
    Levels(*w)->setCurrentIndex(Levels(*w)->findData(14));
    Control<QLineEdit>(*w, "编辑框3")->setText(QStringLiteral("相片"));
    TakeRequests();
    Control<QPushButton>(*w, "按钮5")->click();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"修改成功！"});
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);  // no list is reloaded
    // pid carries the account key and mlid the folder; the length counts UTF-8 bytes: 5 for
    // "btn2=", 6 for 相片 and 8 for "&btn1=14" make 19.
    EXPECT_EQ(requests[0], "POST /post/sz5.php?pid=" + m_session.AccountKey() + "&mlid=12 " +
                               std::to_string(std::string("btn2=相片&btn1=14").size()) + "\t" +
                               "btn2=" + LogEscaped("相片") + "&btn1=14");

    // Moving a folder below its own sub-folder is refused by the service.
    m_desktop.ClearMessages();
    // Reloads the entries so the renamed folder is shown.
    w->LoadFolderChoices();
    Pick(*w, 2);  // now 相片 (12), still holding 旅行照片 (13)
    Levels(*w)->setCurrentIndex(Levels(*w)->findData(13));
    Control<QPushButton>(*w, "按钮5")->click();
    // The service refuses to move 相片 (12) below its own sub-folder 13.
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"修改失败！"});
}

TEST_F(FolderWindowTest, DeletingTheChosenFolder) {
    auto w = Open();
    QPushButton* del = Control<QPushButton>(*w, "按钮3");

    // Only shown, not picked: delete reads the entry shown in the combo.
    Folders(*w)->setCurrentIndex(0);
    del->click();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"无法删除默认目录！"});
    EXPECT_TRUE(TakeRequests().empty());
    // The default folder is refused before any request, and folder 0 stays current.
    EXPECT_EQ(m_session.CurrentFolderId(), 0);

    m_desktop.ClearMessages();
    Folders(*w)->setCurrentIndex(2);  // 图片 holds 旅行照片
    del->click();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"该目录存在子目录，无法删除！"});
    // This refusal still made 12 current and sent exactly one request.
    EXPECT_EQ(m_session.CurrentFolderId(), 12);
    EXPECT_EQ(TakeRequests().size(), 1u);

    m_desktop.ClearMessages();
    Folders(*w)->setCurrentIndex(4);  // Software
    del->click();
    EXPECT_EQ(m_desktop.MessageTexts(), std::vector<std::string>{"删除成功！"});
    // The entries were reloaded without Software (14); the main list's callback was not called,
    // and the dialog was not accepted.
    EXPECT_EQ(Ids(Folders(*w)), (std::vector<int>{0, 11, 12, 13}));
    EXPECT_EQ(m_session.CurrentFolderId(), 11);  // the reload made the second row current
    EXPECT_EQ(m_mainReloads, 0);
    EXPECT_NE(w->result(), QDialog::Accepted);
}

TEST_F(FolderWindowTest, ConfirmingMakesTheShownFolderCurrentAndCloses) {
    auto w = Open();
    // Confirming takes the entry shown, even without a pick, and sends no request.
    Folders(*w)->setCurrentIndex(4);
    Control<QPushButton>(*w, "按钮2")->click();
    EXPECT_EQ(m_session.CurrentFolderId(), 14);
    EXPECT_EQ(UploadLabel(), Gbk("上传文件夹：Software"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(TakeRequests().empty());
}

}  // namespace
}  // namespace yz::test
