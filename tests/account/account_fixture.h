#pragma once
// The account pages in a plain window: a tab control of eight pages handed to an AccountPanel,
// against the real local service, with message boxes recorded and the statistics page saved
// under a fresh temp folder.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "account/account_panel.h"
#include "core/context.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/local_service.h"
#include "tests/support/temp_folder.h"

class QLabel;
class QLineEdit;
class QAbstractButton;
class QPlainTextEdit;

namespace yz::test {

class AccountTest : public testing::Test {
  public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in (UTF-8 name and password) and clears the request log.
    void SignIn(const std::string& name, const std::string& password);
    // Shows the page and waits until its load has filled the controls.
    void ShowPage(int index);
    // Waits for every load started so far.
    void WaitForLoads();
    std::vector<std::string> TakeRequests();
    // The log line of a form post: "POST path+key LEN\tBODY" with the body escaped as logged.
    std::string PostLine(const std::string& path, const std::string& utf8Body) const;
    // Opens the record window with 按钮10's handler and returns its text, closing it again.
    std::string RecordWindowText();
    static std::string Base();

    const AccountControls& C() const { return m_panel->Controls(); }
    static std::string Text(const QLabel* label);
    static std::string Text(const QLineEdit* box);
    static std::string Text(const QAbstractButton* button);
    static std::string Text(const QPlainTextEdit* box);

    TempFolder m_temp;
    Context m_context;
    DesktopRecorder m_desktop;
    std::unique_ptr<QWidget> m_window;
    QTabWidget* m_tabs = nullptr;
    AccountPanel* m_panel = nullptr;
    int m_loadsStarted = 0;
    std::shared_ptr<std::atomic<int>> m_fileReloads = std::make_shared<std::atomic<int>>(0);
    static std::unique_ptr<LocalService> s_service;
};

}  // namespace yz::test
