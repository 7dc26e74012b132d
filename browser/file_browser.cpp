#include "browser/file_browser.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <functional>
#include <mutex>
#include <utility>

#include "browser/file_rows.h"
#include "browser/folder_rows.h"
#include "browser/folder_service.h"
#include "browser/folder_window.h"
#include "browser/load_order.h"
#include "browser/paging.h"
#include "core/config.h"
#include "core/context.h"
#include "core/desktop.h"
#include "core/session_state.h"
#include "core/window_thread.h"
#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"
#include "ui/entry_list.h"
#include "ui/handler_guard.h"
#include "ui/qt_gbk.h"
#include "ui/right_press.h"

namespace yz {
namespace {

// Tells the folder list's picks by the user from the program's selections. Only input counts:
// a left click on an entry, even the one already selected, and a key that moves the selection.
// Qt's selection signal alone cannot tell: it stays silent for a click on the selected entry
// and it fires for any unblocked selection the program makes.
class FolderPicks : public QObject {
  public:
    // Owned by the browser whose handler `pick` runs, so that it never outlives it.
    FolderPicks(QListWidget* list, std::function<void()> pick, QObject* owner)
        : QObject(owner), m_list(list), m_pick(std::move(pick)) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        // A key moves the selection inside the list's own key handling, after this filter saw
        // the key; the change itself is the moment to act.
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            if (!std::exchange(m_keyPressed, false)) return;
            if (!m_list->selectedItems().isEmpty()) m_pick();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_list) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                if (watched == m_list) {
                    m_keyPressed = true;
                    // A key that moves nothing must not leave the next change marked as a key's.
                    QTimer::singleShot(0, this, [this] { m_keyPressed = false; });
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (watched == m_list->viewport()) {
                    const auto* mouse = static_cast<QMouseEvent*>(event);
                    m_pressOnEntry = mouse->button() == Qt::LeftButton &&
                                     m_list->itemAt(mouse->position().toPoint()) != nullptr;
                }
                break;
            case QEvent::MouseButtonRelease:
                // One click, one pick. The list may still change its selection as it handles
                // the release (a Ctrl click takes it away), so the pick comes after that.
                if (watched == m_list->viewport() &&
                    static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                    std::exchange(m_pressOnEntry, false)) {
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            if (m_list && !m_list->selectedItems().isEmpty()) m_pick();
                        },
                        Qt::QueuedConnection);
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QListWidget> m_list;
    std::function<void()> m_pick;
    bool m_keyPressed = false;
    bool m_pressOnEntry = false;
};

}  // namespace

// Everything a load needs, shared with loads still running on a worker so that they stay valid
// even when the browser goes away first; controls are reached only on the window thread.
struct BrowserState {
    explicit BrowserState(Context& c) : session(c.session), log(c.log) {}

    SessionState& session;
    LogSink& log;
    std::function<void(const std::string&)> showUploadPage;
    QPointer<QPlainTextEdit> referralText;
    std::function<void()> emptyUploadQueue;
    QPointer<QListWidget> folderList;
    QPointer<QListWidget> fileList;
    QPointer<QComboBox> pageCombo;
    QPointer<QLabel> uploadFolderLabel;
    QPointer<QWidget> dialogParent;

    mutable std::mutex storeMutex;
    std::string folderRowPattern = kFolderRowPattern;
    std::string fileRowPattern = DefaultFileRowPattern();
    std::string pageAddress;
    std::string pageIndex = "0";

    LoadOrder folderLoads;
    LoadOrder fileLoads;
    // Cleared when the browser goes (window thread). A load's fill may still be on its way then;
    // it must touch nothing, the log included, whose owner may be gone by the time it runs.
    bool browserAlive = true;
    // Taken by a handler whose message box or request lets events run (the menus' deletes,
    // the folder window): another such handler that comes in meanwhile is dropped.
    bool handlerBusy = false;

    std::string Store(const std::string& field) const {
        std::lock_guard lock(storeMutex);
        return field;
    }
    void SetStore(std::string& field, const std::string& value) {
        std::lock_guard lock(storeMutex);
        field = value;
    }
};

namespace {

void LoadFolders(const std::shared_ptr<BrowserState>& st) {
    const std::uint64_t ticket = st->folderLoads.Begin();
    const std::string base = ServiceBase();
    const std::string key = st->session.AccountKey();
    const std::string userNo = st->session.UserNo();
    const std::string pattern = st->Store(st->folderRowPattern);
    const std::vector<ListEntry> rows =
        ExtractFolderRows(BytesToText(ReadPage(FolderListPageAddress(base, key))), pattern);

    Post([st, ticket, rows, base, key, userNo] {
        if (!st->browserAlive || !st->folderLoads.Claim(ticket)) return;
        if (st->emptyUploadQueue) st->emptyUploadQueue();
        if (!st->folderList) return;
        if (rows.empty()) {
            FillEntries(st->folderList, {{DefaultFolderName(), kDefaultFolderId}});
            return;
        }
        FillEntries(st->folderList, rows);
        SelectEntry(st->folderList, ChoiceIndex(1, st->folderList->count()));
        const int selected = SelectedValue(st->folderList);
        if (st->showUploadPage) st->showUploadPage(UploadPageAddress(base, key, selected));
        st->log.Append("获取文件夹完毕。\r\n");
        if (st->referralText)
            st->referralText->setPlainText(GbkToQString(ReferralText(base, userNo)));
    });
}

void LoadFiles(const std::shared_ptr<BrowserState>& st) {
    const std::uint64_t ticket = st->fileLoads.Begin();
    const std::string pattern = st->Store(st->fileRowPattern);
    const std::string page = BytesToText(ReadPage(st->Store(st->pageAddress)));
    const std::vector<std::string> choices = PageChoices(PageCount(page));
    const std::vector<ListEntry> rows = ExtractFileRows(page, pattern);

    Post([st, ticket, rows, choices] {
        if (!st->browserAlive || !st->fileLoads.Claim(ticket)) return;
        if (st->fileList) FillEntries(st->fileList, rows);
        if (st->pageCombo) {
            const QSignalBlocker blocker(st->pageCombo);
            st->pageCombo->clear();
            QStringList texts;
            texts.reserve(static_cast<qsizetype>(choices.size()));
            for (const std::string& choice : choices) texts.append(QString::fromStdString(choice));
            st->pageCombo->addItems(texts);
            // Filling an empty combo selects its first entry; which page it shows is for the
            // callers and the timer to say.
            st->pageCombo->setCurrentIndex(-1);
        }
        st->log.Append("获取指定目录文件完毕。\r\n");
    });
}

}  // namespace

struct FileBrowser::Impl {
    std::shared_ptr<BrowserState> state;

    std::string UserAddress(int folderId, const std::string& pageText) const {
        return FolderPageAddress(ServiceBase(), state->session.UserNo(), folderId, pageText);
    }
};

FileBrowser::FileBrowser(Context& context, FileBrowserControls controls, QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>()) {
    auto st = std::make_shared<BrowserState>(context);
    st->showUploadPage = controls.showUploadPage;
    st->referralText = controls.referralText;
    st->emptyUploadQueue = controls.emptyUploadQueue;
    st->folderList = controls.folderList;
    st->fileList = controls.fileList;
    st->pageCombo = controls.pageCombo;
    st->uploadFolderLabel = controls.uploadFolderLabel;
    st->dialogParent = controls.dialogParent;
    m_impl->state = st;

    for (QListWidget* list : {controls.folderList, controls.fileList}) {
        RightPressKeepsSelection::Install(list);
    }
    if (controls.folderList) {
        new FolderPicks(
            controls.folderList, [this] { ShowFolderFiles(); }, this);
    }
    if (controls.pageCombo) {
        connect(controls.pageCombo, &QComboBox::activated, this, [this](int) { PickPage(); });
    }
    const auto onClick = [this](QPushButton* button, void (FileBrowser::*handler)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(controls.firstPageButton, &FileBrowser::ShowFirstPage);
    onClick(controls.previousPageButton, &FileBrowser::ShowPreviousPage);
    onClick(controls.nextPageButton, &FileBrowser::ShowNextPage);
    onClick(controls.jumpButton, &FileBrowser::JumpToPage);
    onClick(controls.openCurrentButton, &FileBrowser::OpenCurrentFolder);
    onClick(controls.folderWindowButton, &FileBrowser::OpenFolderWindow);
    if (controls.pageComboTimer) {
        connect(controls.pageComboTimer, &QTimer::timeout, this, &FileBrowser::SyncPageCombo);
        if (!controls.pageComboTimer->isActive()) controls.pageComboTimer->start(1000);
    }
}

FileBrowser::~FileBrowser() { m_impl->state->browserAlive = false; }

std::string FileBrowser::FolderRowPattern() const {
    return m_impl->state->Store(m_impl->state->folderRowPattern);
}
void FileBrowser::SetFolderRowPattern(const std::string& gbk) {
    m_impl->state->SetStore(m_impl->state->folderRowPattern, gbk);
}
std::string FileBrowser::FileRowPattern() const {
    return m_impl->state->Store(m_impl->state->fileRowPattern);
}
void FileBrowser::SetFileRowPattern(const std::string& gbk) {
    m_impl->state->SetStore(m_impl->state->fileRowPattern, gbk);
}
std::string FileBrowser::PageAddress() const {
    return m_impl->state->Store(m_impl->state->pageAddress);
}
void FileBrowser::SetPageAddress(const std::string& address) {
    m_impl->state->SetStore(m_impl->state->pageAddress, address);
}
std::string FileBrowser::PageIndex() const {
    return m_impl->state->Store(m_impl->state->pageIndex);
}
void FileBrowser::SetPageIndex(const std::string& text) {
    m_impl->state->SetStore(m_impl->state->pageIndex, text);
}

void FileBrowser::LoadFolderList() {
    const std::shared_ptr<BrowserState> st = m_impl->state;
    LoadFolders(st);
}

void FileBrowser::LoadFilePage() {
    const std::shared_ptr<BrowserState> st = m_impl->state;
    LoadFiles(st);
}

void FileBrowser::ShowFolderFiles() {
    const BrowserState& st = *m_impl->state;
    if (!st.folderList) return;
    SetPageAddress(
        FolderFilesAddress(ServiceBase(), st.session.UserNo(), SelectedValue(st.folderList)));
    LoadFilePage();
}

void FileBrowser::ShowFirstPage() {
    SetPageAddress(m_impl->UserAddress(m_impl->state->session.CurrentFolderId(), "0"));
    LoadFilePage();
    if (QComboBox* combo = m_impl->state->pageCombo)
        SelectEntry(combo, ChoiceIndex(0, combo->count()));
}

void FileBrowser::ShowPreviousPage() {
    const std::optional<int> index = PreviousPageIndex(LeadingInteger(PageIndex()));
    if (!index) return;
    SetPageIndex(std::to_string(*index));
    SetPageAddress(m_impl->UserAddress(m_impl->state->session.CurrentFolderId(), PageIndex()));
    LoadFilePage();
}

void FileBrowser::ShowNextPage() {
    SetPageIndex(std::to_string(NextPageIndex(LeadingInteger(PageIndex()))));
    SetPageAddress(m_impl->UserAddress(m_impl->state->session.CurrentFolderId(), PageIndex()));
    LoadFilePage();
}

void FileBrowser::PickPage() {
    QComboBox* combo = m_impl->state->pageCombo;
    if (!combo || combo->currentIndex() < 0) return;
    SetPageAddress(m_impl->UserAddress(m_impl->state->session.CurrentFolderId(),
                                       combo->currentText().toStdString()));
    LoadFilePage();
}

void FileBrowser::JumpToPage() {
    SetPageAddress(m_impl->UserAddress(m_impl->state->session.CurrentFolderId(), PageIndex()));
    LoadFilePage();
}

void FileBrowser::SyncPageCombo() {
    QComboBox* combo = m_impl->state->pageCombo;
    if (!combo) return;
    const int index = ChoiceIndex(LeadingInteger(PageIndex()), combo->count());
    if (index >= 0) SelectEntry(combo, index);
}

void FileBrowser::DeleteSelectedFile() {
    const std::shared_ptr<BrowserState> keep = m_impl->state;
    BrowserState& st = *keep;
    const HandlerGuard guard(this, st.handlerBusy);
    if (!guard.Entered()) return;
    if (!AskYesNo("是否删除？") || !guard.Alive()) return;
    const int id = st.fileList ? SelectedValue(st.fileList) : -1;
    if (!DeleteFileOnService(ServiceBase(), st.session.AccountKey(), id)) return;
    if (!guard.Alive()) return;
    ShowInfo("删除成功！");
    if (!guard.Alive()) return;
    const int folder = st.folderList ? SelectedValue(st.folderList) : -1;
    SetPageAddress(FolderFilesAddress(ServiceBase(), st.session.UserNo(), folder));
    LoadFilePage();
}

void FileBrowser::DeleteSelectedFolder() {
    const std::shared_ptr<BrowserState> keep = m_impl->state;
    BrowserState& st = *keep;
    const HandlerGuard guard(this, st.handlerBusy);
    if (!guard.Entered()) return;
    if (!AskYesNo("是否删除该文件夹？") || !guard.Alive()) return;
    const int id = st.folderList ? SelectedValue(st.folderList) : -1;
    // With nothing selected there is no folder to make current: uploads must never go to -1.
    if (id != -1) st.session.SetCurrentFolderId(id);
    if (id == kDefaultFolderId) {
        ShowInfo("无法删除默认目录！");
        return;
    }
    const bool deleted = DeleteFolderOnService(ServiceBase(), st.session.AccountKey(), id);
    if (!guard.Alive()) return;
    if (deleted) {
        LoadFolderList();
        ShowInfo("删除成功！");
    } else {
        ShowInfo("该目录存在子目录，无法删除！");
    }
}

void FileBrowser::OpenSelectedFile() {
    const BrowserState& st = *m_impl->state;
    OpenInDefaultBrowser(
        FileViewAddress(ServiceBase(), st.fileList ? SelectedValue(st.fileList) : -1));
}

void FileBrowser::OpenSelectedFolder() {
    const BrowserState& st = *m_impl->state;
    const int folder = st.folderList ? SelectedValue(st.folderList) : -1;
    OpenInDefaultBrowser(FolderFilesAddress(ServiceBase(), st.session.UserNo(), folder));
}

void FileBrowser::OpenCurrentFolder() {
    const BrowserState& st = *m_impl->state;
    OpenInDefaultBrowser(
        FolderFilesAddress(ServiceBase(), st.session.UserNo(), st.session.CurrentFolderId()));
}

void FileBrowser::OpenFolderWindow() {
    const std::shared_ptr<BrowserState> st = m_impl->state;
    // The window's loads let events through while they read; a second click must not stack a
    // second window on the first.
    const HandlerGuard guard(this, st->handlerBusy);
    if (!guard.Entered()) return;
    FolderWindow window(
        st->session, st->uploadFolderLabel, [st] { LoadFolders(st); }, st->dialogParent);
    window.exec();
}

}  // namespace yz
