/*
 * Runs the modal folder dialog. It reads the folder page and fills the folder and level combo
 * boxes from the same rows, then lets the user pick, create, delete, confirm or modify a folder.
 * Most actions write the chosen id into SessionState as the current folder and update the main
 * window's upload-folder label. Each connected handler runs inside a HandlerGuard on m_busy, and
 * so does the first load in the constructor, so input arriving during a request is not acted on. A
 * successful creation reloads the main folder list through the callback and closes the dialog.
 */
#include "browser/folder_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "browser/folder_rows.h"
#include "browser/folder_service.h"
#include "browser/paging.h"
#include "core/config.h"
#include "core/desktop.h"
#include "core/session_state.h"
#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"
#include "ui/entry_list.h"
#include "ui/handler_guard.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {

FolderWindow::FolderWindow(SessionState& session, QLabel* uploadFolderLabel,
                           std::function<void()> reloadMainFolders, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_uploadFolderLabel(uploadFolderLabel),
      m_reloadMainFolders(std::move(reloadMainFolders)) {
    setWindowTitle(QString::fromUtf8("选择与创建目录"));
    setFixedSize(285, 228);
    setModal(true);
    BuildControls();

    // Holding m_busy during the first load means any event that arrives while the page is being
    // fetched finds the window busy.
    const HandlerGuard busy(this, m_busy, this);
    LoadFolderChoices();
    // This empties the level list that LoadFolderChoices just filled. It is refilled, without the
    // picked folder, only when a folder is picked.
    FillEntries(m_parentChoices, {});
}

FolderWindow::~FolderWindow() = default;

void FolderWindow::BuildControls() {
    PlaceLabel(this, "标签1", {15, 12, 255, 20}, "我的文件夹：");
    m_folderChoices = Place<QComboBox>(this, "组合框1", {15, 36, 255, 26});
    PlaceLabel(this, "标签3", {15, 76, 255, 20}, "文件夹级别：(继承上面所选目录)");
    m_newName = Place<QLineEdit>(this, "编辑框2", {15, 100, 255, 26});
    m_createButton = PlaceButton(this, "按钮1", {102, 150, 80, 28}, "创建");

    // Out of view: the window is 285 wide, these stand to the right of it.
    m_deleteButton = PlaceButton(this, "按钮3", {300, 36, 80, 28}, "删除");
    m_confirmButton = PlaceButton(this, "按钮2", {390, 36, 80, 28}, "确定");
    m_patternBox = Place<QLineEdit>(this, "编辑框1", {300, 0, 255, 24});
    // fromLatin1 keeps the ASCII pattern byte for byte; SetFolderRowPattern replaces it with GBK
    // text.
    m_patternBox->setText(QString::fromLatin1(kFolderRowPattern));
    m_patternBox->hide();
    PlaceLabel(this, "标签4", {300, 76, 120, 20}, "修改属性：");
    PlaceLabel(this, "标签5", {430, 76, 160, 20}, "默认文件夹是一级目录");
    PlaceLabel(this, "标签6", {300, 104, 90, 20}, "新文件夹名：");
    m_renameBox = Place<QLineEdit>(this, "编辑框3", {390, 100, 170, 26});
    PlaceLabel(this, "标签7", {300, 138, 90, 20}, "目录级别：");
    m_parentChoices = Place<QComboBox>(this, "组合框2", {390, 134, 170, 26});
    m_modifyButton = PlaceButton(this, "按钮5", {390, 170, 80, 28}, "修改");

    // Requests let window events through while they wait. While one runs, the window takes no
    // input: a second pick or click would act on lists that are about to change under it.
    const auto guarded = [this](void (FolderWindow::*handler)()) {
        // The handler runs only when the guard reports that it entered.
        return [this, handler] {
            const HandlerGuard busy(this, m_busy, this);
            if (busy.Entered()) (this->*handler)();
        };
    };
    connect(m_folderChoices, &QComboBox::activated, this, guarded(&FolderWindow::ChooseFolder));
    connect(m_createButton, &QPushButton::clicked, this, guarded(&FolderWindow::CreateFolder));
    connect(m_deleteButton, &QPushButton::clicked, this,
            guarded(&FolderWindow::DeleteChosenFolder));
    connect(m_confirmButton, &QPushButton::clicked, this,
            guarded(&FolderWindow::ConfirmFolderChoice));
    connect(m_modifyButton, &QPushButton::clicked, this, guarded(&FolderWindow::ModifyFolder));
}

std::string FolderWindow::FolderRowPattern() const { return QStringToGbk(m_patternBox->text()); }

void FolderWindow::SetFolderRowPattern(const std::string& gbk) {
    m_patternBox->setText(GbkToQString(gbk));
}

std::vector<ListEntry> FolderWindow::ReadFolderRows() const {
    const std::string page =
        BytesToText(ReadPage(FolderChoicesPageAddress(ServiceBase(), m_session.AccountKey())));
    return ExtractFolderRows(page, FolderRowPattern());
}

void FolderWindow::ShowUploadFolder(const std::string& gbkName) {
    if (m_uploadFolderLabel)
        m_uploadFolderLabel->setText(GbkToQString(Gbk("上传文件夹：") + gbkName));
}

// An empty read, such as a failed request, leaves the folder list holding only the default folder
// and the level list empty.
void FolderWindow::LoadFolderChoices() {
    FillEntries(m_folderChoices, {});
    FillEntries(m_parentChoices, {});
    const std::vector<ListEntry> rows = ReadFolderRows();
    FillEntries(m_folderChoices, rows);
    FillEntries(m_parentChoices, rows);
    if (rows.empty()) {
        AppendEntry(m_folderChoices, {DefaultFolderName(), kDefaultFolderId});
        // When the page has no rows, the session's current folder is left as it was.
        SelectEntry(m_folderChoices, -1);
        return;
    }
    SelectEntry(m_folderChoices, ChoiceIndex(1, m_folderChoices->count()));
    m_session.SetCurrentFolderId(SelectedValue(m_folderChoices));
    ShowUploadFolder(SelectedText(m_folderChoices));
}

void FolderWindow::ChooseFolder() {
    // The picked index is kept because it is needed later to find this folder in the refilled
    // level list.
    const int pickedIndex = m_folderChoices->currentIndex();
    if (pickedIndex < 0) return;
    const std::string name = SelectedText(m_folderChoices);
    const int id = SelectedValue(m_folderChoices);
    m_renameBox->setText(GbkToQString(name));
    m_session.SetCurrentFolderId(id);
    // The parent text is read before the level list is refilled. It is then compared as text with
    // each entry's id: a parent of "12" matches the entry whose value is 12.
    const std::string parent = ReadParentText(ServiceBase(), m_session.AccountKey(), id);
    ShowUploadFolder(name);
    RefillParentChoices();

    // A folder cannot be its own level. Both lists come from the same page, so the entry at the
    // picked index is the picked folder; should the page have changed between the two reads,
    // the entry with the picked id goes instead of an innocent one.
    int own = pickedIndex;
    if (ValueAt(m_parentChoices, own) != id) own = m_parentChoices->findData(id);
    if (own >= 0) m_parentChoices->removeItem(own);

    // Only the folder's own level is preselected; with no match nothing is, so that "修改"
    // cannot move the folder to a level the user never chose.
    int match = -1;
    for (int k = 0; k < m_parentChoices->count(); ++k) {
        // There is no break, so if an id appears twice the last match wins.
        if (std::to_string(ValueAt(m_parentChoices, k)) == parent) match = k;
    }
    SelectEntry(m_parentChoices, match);
}

void FolderWindow::RefillParentChoices() {
    // Unlike LoadFolderChoices, this rebuilds only the level list; the folder list and its
    // selection stay as they are.
    FillEntries(m_parentChoices, {});
    const std::vector<ListEntry> rows = ReadFolderRows();
    FillEntries(m_parentChoices, rows);
    if (rows.empty()) {
        AppendEntry(m_parentChoices, {DefaultFolderName(), kDefaultFolderId});
        return;
    }
    if (m_folderChoices->currentIndex() >= 0) {
        m_session.SetCurrentFolderId(SelectedValue(m_folderChoices));
        ShowUploadFolder(SelectedText(m_folderChoices));
    }
}

void FolderWindow::CreateFolder() {
    // The new folder goes under the session's current folder, as set by the last load, pick,
    // confirm or delete.
    const std::string name = QStringToGbk(m_newName->text());
    if (!CreateFolderOnService(ServiceBase(), m_session.AccountKey(), name,
                               m_session.CurrentFolderId())) {
        ShowInfo("创建失败！");
        return;
    }
    // The lists are reloaded before the callback and accept(), so the session's current folder
    // follows the reloaded selection.
    LoadFolderChoices();
    ShowInfo("创建成功！");
    if (m_reloadMainFolders) m_reloadMainFolders();
    accept();
}

void FolderWindow::DeleteChosenFolder() {
    const int id = SelectedValue(m_folderChoices);
    // With nothing chosen there is no folder to make current: uploads must never go to -1.
    if (id != -1) m_session.SetCurrentFolderId(id);
    // Id 0 is refused before any request is sent, yet it has still become the current folder
    // above.
    if (id == kDefaultFolderId) {
        ShowInfo("无法删除默认目录！");
        return;
    }
    // Every false answer shows the subfolder message; only on success are both lists reloaded.
    if (DeleteFolderOnService(ServiceBase(), m_session.AccountKey(), id)) {
        LoadFolderChoices();
        ShowInfo("删除成功！");
    } else {
        ShowInfo("该目录存在子目录，无法删除！");
    }
}

void FolderWindow::ConfirmFolderChoice() {
    if (m_folderChoices->currentIndex() >= 0) {
        m_session.SetCurrentFolderId(SelectedValue(m_folderChoices));
        ShowUploadFolder(SelectedText(m_folderChoices));
    }
    // accept() closes the dialog even when nothing is chosen, which keeps the earlier current
    // folder.
    accept();
}

void FolderWindow::ModifyFolder() {
    const int id = SelectedValue(m_folderChoices);
    if (id != -1) m_session.SetCurrentFolderId(id);
    // The checks run in order, each stopping at its own message: default folder, level equal to
    // itself, empty name, no level chosen. Only after all of them is the request sent.
    if (id == kDefaultFolderId) return ShowInfo("无法修改默认目录！");
    const int parentId = SelectedValue(m_parentChoices);
    if (parentId == id) return ShowInfo("子目录不能是自己！");
    const std::string name = QStringToGbk(m_renameBox->text());
    if (name.empty()) return ShowInfo("新目录名不能为空！");
    if (SelectedText(m_parentChoices).empty()) return ShowInfo("请选择一个目录级别");
    // Success shows a message only. Neither list is reloaded, so the new name appears after the
    // next load.
    ShowInfo(ModifyFolderOnService(ServiceBase(), m_session.AccountKey(), id, name, parentId)
                 ? "修改成功！"
                 : "修改失败！");
}

}  // namespace yz
