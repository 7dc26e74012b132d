#pragma once
// The "管理文件" tab's behaviour: folder list, paged file list, file and folder operations and
// the folder window. MainWindow creates the controls and hands them over; this class connects
// them and owns the hidden stores of the tab. Texts in the stores are GBK.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace yz {

struct Context;

struct FileBrowserControls {
    // Every folder list load empties the upload queue (列表框1) through this; window thread.
    std::function<void()> emptyUploadQueue;
    QListWidget* folderList = nullptr;          // 列表框2
    QListWidget* fileList = nullptr;            // 列表框3
    QComboBox* pageCombo = nullptr;             // 组合框1
    QPushButton* firstPageButton = nullptr;     // 按钮3 "首页"
    QPushButton* previousPageButton = nullptr;  // 按钮4 "上一页"
    QPushButton* nextPageButton = nullptr;      // 按钮5 "下一页"
    QPushButton* jumpButton = nullptr;          // 按钮6 "跳转" (hidden)
    QPushButton* openCurrentButton = nullptr;   // 按钮2 "打开" (hidden, upload tab)
    QPushButton* folderWindowButton = nullptr;  // 按钮1 "设置与创建" (hidden, upload tab)
    QLabel* uploadFolderLabel = nullptr;        // 标签8 "选择文件夹：默认文件夹"
    QTimer* pageComboTimer = nullptr;           // 时钟1, 1000 ms
    QWidget* dialogParent = nullptr;            // MainWindow, owner of the modal FolderWindow
    // Shows the web upload page at this (GBK) address in 超文本浏览框1, which belongs to the
    // upload tab.
    std::function<void(const std::string& address)> showUploadPage;
    QPlainTextEdit* referralText = nullptr;  // 编辑框4 (the referral text, page "下线推广")
};

class FileBrowser : public QObject {
    Q_OBJECT
  public:
    FileBrowser(Context& context, FileBrowserControls controls, QObject* parent = nullptr);
    ~FileBrowser() override;

    // Hidden stores (编辑框1, 编辑框5, 编辑框3, 编辑框2), read at every use.
    std::string FolderRowPattern() const;
    void SetFolderRowPattern(const std::string& gbk);
    std::string FileRowPattern() const;
    void SetFileRowPattern(const std::string& gbk);
    std::string PageAddress() const;
    void SetPageAddress(const std::string& address);
    std::string PageIndex() const;
    void SetPageIndex(const std::string& text);

    // Loads; safe to call from any thread. Each load fills its list in one step on the window
    // thread, and an older load that finishes after a newer one is dropped, so a list never
    // shows two loads mixed nor goes back to an older state.
    void LoadFolderList();
    void LoadFilePage();

    // Handlers (window thread).
    void ShowFolderFiles();
    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void PickPage();
    void JumpToPage();
    void SyncPageCombo();
    void DeleteSelectedFile();
    void DeleteSelectedFolder();
    void OpenSelectedFile();
    void OpenSelectedFolder();
    void OpenCurrentFolder();
    void OpenFolderWindow();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace yz
