/*
 * Builds each upload test's environment: StartUploads starts the FTP server on the temporary data
 * folder, starts the service on that FTP root, signs in, then gives an UploadPanel the queue's
 * controls. TearDown restores the working folder, and MakeFile writes into a separate local
 * folder.
 */
#include "tests/browser/upload_fixture.h"

#include "tests/support/file_bytes.h"
#include "tests/support/sign_in.h"

namespace yz::test {

void UploadFixture::StartUploads(std::vector<std::string> ftpArgs,
                                 std::vector<std::string> serviceArgs) {
    ASSERT_TRUE(m_data.isValid());
    m_ftp = std::make_unique<LocalFtpServer>(m_data.path().toStdString(), ftpArgs);
    ASSERT_TRUE(m_ftp->Running());
    // Put in front so the service reads from the same root the FTP server writes uploads into.
    serviceArgs.insert(serviceArgs.begin(), {"--data", m_ftp->Root()});
    m_service = std::make_unique<LocalService>(serviceArgs);
    ASSERT_TRUE(m_service->Running());
    m_base = std::make_unique<ServiceBaseOverride>(m_service->Base());
    ASSERT_NO_FATAL_FAILURE(SignInSession(m_context.session, m_service->Base(), "demo", "demo123"));
    m_context.session.SetCurrentFolderId(14);  // "Software", empty at the start

    m_panel = std::make_unique<BrowserPanel>(m_context);
    m_context.log.SetListener({});
    UploadPanelControls c;
    // Each control is parented to the panel's window, so the raw member pointers stay valid only
    // until m_panel is reset.
    c.chooseFilesButton = new QPushButton(&m_panel->window);
    c.uploadButton = m_button = new QPushButton(&m_panel->window);
    c.uploadQueue = m_queue = new QListWidget(&m_panel->window);
    c.uploadPath = new QLineEdit(&m_panel->window);
    c.ftpHost = new QLineEdit("127.0.0.1:" + QString::number(m_ftp->Port()), &m_panel->window);
    c.ftpUser = m_user = new QLineEdit(kFtpUser, &m_panel->window);
    c.ftpPassword = new QLineEdit(kFtpPassword, &m_panel->window);
    c.progress = m_bar = new QProgressBar(&m_panel->window);
    c.uploadSpeedTimer = m_timer = new QTimer(&m_panel->window);
    FileBrowser* browser = m_panel->browser.get();
    // The callback loads a page address into the browser held by m_panel, so it relies on that
    // panel outliving m_uploads.
    m_uploads = std::make_unique<UploadPanel>(m_context, c, [browser](const std::string& a) {
        browser->SetPageAddress(a);
        browser->LoadFilePage();
    });
}

void UploadFixture::TearDown() {
    // Goes before m_panel.reset() because the upload panel's callback uses the browser panel's
    // browser.
    m_uploads.reset();
    m_panel.reset();
    // Choosing files moves the process into their folder, which goes with the test.
    QDir::setCurrent(m_startFolder);
}

std::string UploadFixture::MakeFile(const std::string& name, const std::string& bytes) {
    const std::string path = m_local.path().toStdString() + "/" + name;
    WriteFile(path, bytes);
    return path;
}

}  // namespace yz::test
