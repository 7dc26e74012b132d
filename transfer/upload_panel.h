#pragma once
// The upload tab's FTP queue and the folder menu's "上传文件到此处": MainWindow creates the
// controls and hands them over; the panel connects them to the Uploader. Window thread.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QWebEngineView;

namespace yz {

struct Context;
class Uploader;

struct UploadPanelControls {
    QPushButton* chooseFilesButton = nullptr;  // 选择文件
    QPushButton* uploadButton = nullptr;       // 上传按钮
    QListWidget* uploadQueue = nullptr;        // 列表框1
    QLineEdit* uploadPath = nullptr;           // 文件路径编辑框
    QLineEdit* ftpHost = nullptr;              // 服务器ip编辑框
    QLineEdit* ftpUser = nullptr;              // 用户名编辑框
    QLineEdit* ftpPassword = nullptr;          // 密码编辑框
    QProgressBar* progress = nullptr;          // 进度条
    QTimer* uploadSpeedTimer = nullptr;        // 上传速度时钟
    QAction* removeQueuedItem = nullptr;       // "删除" of the queue's menu "文件"
    QAction* uploadHereItem = nullptr;        // "上传文件到此处" of the folder menu "目录"
    QTabWidget* tabs = nullptr;               // 选择夹1
    QListWidget* folderList = nullptr;        // 列表框2
    QWebEngineView* uploadBrowser = nullptr;  // 超文本浏览框1
};

// The file dialog: (title, filter, start folder) -> chosen paths, empty when cancelled.
using FileChooser = std::function<std::vector<std::string>(
    const std::string& title, const std::string& filter, const std::string& startFolder)>;

class UploadPanel : public QObject {
    Q_OBJECT
  public:
    // `showFolderFirstPage` sets the file list's page address and loads it; it is called from
    // the upload client's thread.
    UploadPanel(Context& context, UploadPanelControls controls,
                std::function<void(const std::string& address)> showFolderFirstPage,
                QObject* parent = nullptr);
    ~UploadPanel() override;

    Uploader& Queue() const;
    void SetFileChooser(FileChooser chooser);

    void ChooseUploadFiles();
    void StartUploads();
    void ShowUploadProgress();
    void RemoveQueuedFile();
    void UploadToFolder();

  private:
    void ShowQueue();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace yz
