#pragma once
// The "管理文件" tab's controls in a plain widget, wired to a FileBrowser, against the real
// local service (or a capture server standing in for it), with message boxes and the default
// browser recorded instead of shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "browser/file_browser.h"
#include "core/context.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_wait.h"
#include "tests/support/local_service.h"
#include "tests/support/service_base.h"
#include "tests/support/service_log.h"

namespace yz::test {

// Controls as the main window hands them over, and what the hooks received.
struct BrowserPanel {
    explicit BrowserPanel(Context& context);
    ~BrowserPanel() { logSink.SetListener({}); }

    LogSink& logSink;

    QWidget window;
    QListWidget* uploadQueue;
    QListWidget* folderList;
    QListWidget* fileList;
    QComboBox* pageCombo;
    QPushButton* firstPage;
    QPushButton* previousPage;
    QPushButton* nextPage;
    QPushButton* jump;
    QPushButton* openCurrent;
    QPushButton* folderWindow;
    QLabel* uploadFolderLabel;
    QTimer* timer;
    QPlainTextEdit* referral;
    std::vector<std::string> log;
    std::vector<std::string> uploadAddresses;
    std::vector<std::string> referralTexts;
    std::unique_ptr<FileBrowser> browser;

    // Shows the panel with the folder list large enough for every entry, so that the entries
    // have places on the screen to click.
    void ShowLists();

    std::vector<std::string> FolderTexts() const;  // GBK
    std::vector<int> FolderIds() const;
    std::vector<std::string> ComboTexts() const;
    int FileCount() const { return fileList->count(); }
};

class BrowserTest : public testing::Test {
  public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in as the account (UTF-8 name) into m_session and clears the request log.
    void SignIn(const std::string& name, const std::string& password);
    // The requests the service received since the last call, "METHOD TARGET BODYLEN\tBODY".
    std::vector<std::string> TakeRequests();
    // Addresses under the service, for comparisons.
    static std::string Base();

    Context m_context;
    SessionState& m_session = m_context.session;
    DesktopRecorder m_desktop;  // questions are answered Yes unless queued otherwise
    std::unique_ptr<BrowserPanel> m_panel;
    static std::unique_ptr<LocalService> s_service;
};

// What the user does, as the real widgets receive it: a left click (press and release) at a
// point of a list's viewport or on an entry's rectangle, and a key pressed and released. Each
// then lets the events it caused run, as the event loop would.
void ClickAt(QListWidget* list, QPoint inViewport,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void ClickEntry(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void PressKey(QWidget* widget, Qt::Key key);

// The contents of a sample page under tests/data/browser.
std::string SamplePage(const std::string& name);

}  // namespace yz::test
