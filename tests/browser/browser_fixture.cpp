/*
 * Builds the test panel: each control the file browser needs is made a child of one plain widget
 * and handed to a FileBrowser through a FileBrowserControls, whose hooks record upload addresses,
 * referral texts and log lines in vectors the tests read. BrowserTest starts one local service per
 * suite, resets it before each test, signs in and then builds a fresh panel, and drops the panel
 * in TearDown while the service is still up. The free helpers send mouse and key events straight
 * to widgets and then process pending events. SamplePage reads a sample file from the test data
 * directory.
 */
#include "tests/browser/browser_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/config.h"
#include "net/web_request.h"
#include "tests/support/sign_in.h"
#include "ui/qt_gbk.h"

namespace yz::test {

// Shared by every test of the suite: created in SetUpTestSuite and reset in TearDownTestSuite, so
// each SetUp first asserts it still runs.
std::unique_ptr<LocalService> BrowserTest::s_service;

// Every widget is created with &window as parent, so window must be declared before these
// pointers. browser is declared last, so it is destroyed before the widgets it was handed.
BrowserPanel::BrowserPanel(Context& context)
    : logSink(context.log),
      uploadQueue(new QListWidget(&window)),
      folderList(new QListWidget(&window)),
      fileList(new QListWidget(&window)),
      pageCombo(new QComboBox(&window)),
      firstPage(new QPushButton(QStringLiteral("首页"), &window)),
      previousPage(new QPushButton(QStringLiteral("上一页"), &window)),
      nextPage(new QPushButton(QStringLiteral("下一页"), &window)),
      jump(new QPushButton(QStringLiteral("跳转"), &window)),
      openCurrent(new QPushButton(QStringLiteral("打开"), &window)),
      folderWindow(new QPushButton(QStringLiteral("设置与创建"), &window)),
      uploadFolderLabel(new QLabel(QStringLiteral("选择文件夹：默认文件夹"), &window)),
      timer(new QTimer(&window)),
      referral(new QPlainTextEdit(&window)) {
    FileBrowserControls controls;
    // A load of an earlier test may still post its fill after this panel is gone.
    QPointer<QWidget> alive(&window);
    // alive is captured by value and nulled by Qt when window is destroyed, so a late call returns
    // before touching the panel's members.
    controls.emptyUploadQueue = [this, alive] {
        if (alive) uploadQueue->clear();
    };
    controls.folderList = folderList;
    controls.fileList = fileList;
    controls.pageCombo = pageCombo;
    controls.firstPageButton = firstPage;
    controls.previousPageButton = previousPage;
    controls.nextPageButton = nextPage;
    controls.jumpButton = jump;
    controls.openCurrentButton = openCurrent;
    controls.folderWindowButton = folderWindow;
    controls.uploadFolderLabel = uploadFolderLabel;
    controls.pageComboTimer = timer;
    controls.dialogParent = &window;
    controls.showUploadPage = [this, alive](const std::string& address) {
        if (alive) uploadAddresses.push_back(address);
    };
    controls.referralText = referral;
    // Each textChanged, including a change made by program, appends the whole text converted to
    // GBK. The connection uses referral as its context, so it ends when referral is destroyed.
    QObject::connect(referral, &QPlainTextEdit::textChanged, referral,
                     [this] { referralTexts.push_back(QStringToGbk(referral->toPlainText())); });
    // The listener captures this; the destructor clears it with SetListener({}) so the sink never
    // calls into a destroyed panel.
    context.log.SetListener([this](const std::string& line) { log.push_back(line); });
    // Built last, once controls holds every widget and hook.
    browser = std::make_unique<FileBrowser>(context, controls);
}

void BrowserPanel::ShowLists() {
    window.resize(400, 400);
    folderList->setGeometry(0, 0, 200, 300);
    window.show();
}

std::vector<std::string> BrowserPanel::FolderTexts() const {
    std::vector<std::string> texts;
    for (int k = 0; k < folderList->count(); ++k) {
        // Converted to GBK so tests can compare with Gbk(...) strings.
        texts.push_back(QStringToGbk(folderList->item(k)->text()));
    }
    return texts;
}

std::vector<int> BrowserPanel::FolderIds() const {
    std::vector<int> ids;
    for (int k = 0; k < folderList->count(); ++k) {
        // The folder id sits under Qt::UserRole; an entry without one reads as 0.
        ids.push_back(folderList->item(k)->data(Qt::UserRole).toInt());
    }
    return ids;
}

std::vector<std::string> BrowserPanel::ComboTexts() const {
    std::vector<std::string> texts;
    for (int k = 0; k < pageCombo->count(); ++k) {
        texts.push_back(pageCombo->itemText(k).toStdString());
    }
    return texts;
}

void BrowserTest::SetUpTestSuite() {
    s_service = std::make_unique<LocalService>();
    ASSERT_TRUE(s_service->Running());
    UseServiceBase(s_service->Base());
    SetRequestTimeouts(5, 5);
}

void BrowserTest::TearDownTestSuite() { s_service.reset(); }

void BrowserTest::SetUp() {
    ASSERT_TRUE(s_service && s_service->Running());
    // The reset hook must answer "ok", so every test starts from the same accounts and folders.
    ASSERT_EQ(ServiceHook(*s_service, "/_test/reset"), "ok");
    m_desktop.AnswerQuestionsWith(true);
    // Signed in before the panel exists, so its FileBrowser is built on a signed-in context.
    SignIn("demo", "demo123");
    m_panel = std::make_unique<BrowserPanel>(m_context);
}

void BrowserTest::TearDown() { m_panel.reset(); }

void BrowserTest::SignIn(const std::string& name, const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(SignInSession(m_session, Base(), name, password));
    // Folder 0 is the default folder.
    m_session.SetCurrentFolderId(0);
    // Drops the sign-in requests, so tests see only the requests they caused.
    TakeRequests();
}

std::vector<std::string> BrowserTest::TakeRequests() { return TakeServiceRequests(*s_service); }

std::string BrowserTest::Base() { return s_service->Base(); }

void ClickAt(QListWidget* list, QPoint inViewport, Qt::KeyboardModifiers modifiers) {
    const QPoint global = list->viewport()->mapToGlobal(inViewport);
    QMouseEvent press(QEvent::MouseButtonPress, inViewport, global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(list->viewport(), &press);
    // The release carries Qt::NoButton as the button state, since no button is held once it is
    // released.
    QMouseEvent release(QEvent::MouseButtonRelease, inViewport, global, Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(list->viewport(), &release);
    // Runs what the click posted before the test checks its effects.
    QApplication::processEvents();
}

void ClickEntry(QListWidget* list, int row, Qt::KeyboardModifiers modifiers) {
    // The rectangle is only usable once the list is shown (see ShowLists); item(row) is null for a
    // row out of range.
    ClickAt(list, list->visualItemRect(list->item(row)).center(), modifiers);
}

void PressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

std::string SamplePage(const std::string& name) {
    // The environment variable overrides the data root; otherwise the path is relative to the
    // working directory.
    const char* root = std::getenv("YANZHOU_TEST_DATA");
    std::ifstream in(std::string(root ? root : "tests/data") + "/browser/" + name,
                     std::ios::binary);
    std::ostringstream text;
    // Binary mode and rdbuf keep the bytes unchanged; a file that cannot be opened gives an empty
    // string.
    text << in.rdbuf();
    return text.str();
}

}  // namespace yz::test
