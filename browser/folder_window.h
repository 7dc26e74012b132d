#pragma once
// "选择与创建目录": choose the current (upload) folder, create folders; delete, rename and move
// sit out of view. Modal over the main window; everything runs on the window thread.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yz {

class SessionState;

class FolderWindow : public QDialog {
    Q_OBJECT
  public:
    // `uploadFolderLabel` is the main window's 标签8; `reloadMainFolders` runs the main window's
    // folder list load on this thread after a successful create. Loads the folders at once.
    FolderWindow(SessionState& session, QLabel* uploadFolderLabel,
                 std::function<void()> reloadMainFolders, QWidget* parent = nullptr);
    ~FolderWindow() override;

    // The window's own copy of the folder-row pattern (GBK), read at every load.
    std::string FolderRowPattern() const;
    void SetFolderRowPattern(const std::string& gbk);

    void LoadFolderChoices();
    void ChooseFolder();
    void RefillParentChoices();
    void CreateFolder();
    void DeleteChosenFolder();
    void ConfirmFolderChoice();
    void ModifyFolder();

  private:
    void BuildControls();
    void ShowUploadFolder(const std::string& gbkName);
    std::vector<struct ListEntry> ReadFolderRows() const;

    SessionState& m_session;
    QPointer<QLabel> m_uploadFolderLabel;
    std::function<void()> m_reloadMainFolders;
    bool m_busy = false;

    QComboBox* m_folderChoices = nullptr;    // 组合框1
    QLineEdit* m_newName = nullptr;          // 编辑框2
    QPushButton* m_createButton = nullptr;   // 按钮1
    QPushButton* m_deleteButton = nullptr;   // 按钮3
    QPushButton* m_confirmButton = nullptr;  // 按钮2
    QLineEdit* m_patternBox = nullptr;       // 编辑框1
    QLineEdit* m_renameBox = nullptr;        // 编辑框3
    QComboBox* m_parentChoices = nullptr;    // 组合框2
    QPushButton* m_modifyButton = nullptr;   // 按钮5
};

}  // namespace yz
