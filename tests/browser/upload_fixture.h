#pragma once
// The upload queue over the real FTP server and service: a signed-in demo session whose uploads
// go to folder 14, the browser's panel for the file list, and the queue's controls handed to an
// UploadPanel. Each test starts its own servers, with extra flags where it needs them.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/local_ftp.h"
#include "transfer/upload_panel.h"

namespace yz::test {

class UploadFixture : public testing::Test {
  protected:
    // Starts the FTP server and the service on one data folder, signs in and builds the panels.
    void StartUploads(std::vector<std::string> ftpArgs = {},
                      std::vector<std::string> serviceArgs = {});
    void TearDown() override;

    // A local file of these bytes in the test's own folder; its path.
    std::string MakeFile(const std::string& name, const std::string& bytes);

    QString m_startFolder = QDir::currentPath();
    QTemporaryDir m_data;
    QTemporaryDir m_local;
    std::unique_ptr<LocalFtpServer> m_ftp;
    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<ServiceBaseOverride> m_base;
    Context m_context;
    std::unique_ptr<BrowserPanel> m_panel;
    std::unique_ptr<UploadPanel> m_uploads;
    QListWidget* m_queue = nullptr;
    QLineEdit* m_user = nullptr;
    QProgressBar* m_bar = nullptr;
    QTimer* m_timer = nullptr;
    QPushButton* m_button = nullptr;
};

}  // namespace yz::test
