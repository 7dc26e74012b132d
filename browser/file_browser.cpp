#include "browser/file_browser.h"

namespace yz {

struct FileBrowser::Impl {
    SessionState& session;
    FileBrowserControls controls;
    FileBrowserHooks hooks;
    std::string folderRowPattern;
    std::string fileRowPattern;
    std::string pageAddress;
    std::string pageIndex = "0";
};

FileBrowser::FileBrowser(SessionState& session, FileBrowserControls controls,
                         FileBrowserHooks hooks, QObject* parent)
    : QObject(parent),
      m_impl(std::make_unique<Impl>(Impl{session, controls, std::move(hooks), {}, {}, {}, "0"})) {}

FileBrowser::~FileBrowser() = default;

std::string FileBrowser::FolderRowPattern() const { return m_impl->folderRowPattern; }
void FileBrowser::SetFolderRowPattern(const std::string& gbk) { m_impl->folderRowPattern = gbk; }
std::string FileBrowser::FileRowPattern() const { return m_impl->fileRowPattern; }
void FileBrowser::SetFileRowPattern(const std::string& gbk) { m_impl->fileRowPattern = gbk; }
std::string FileBrowser::PageAddress() const { return m_impl->pageAddress; }
void FileBrowser::SetPageAddress(const std::string& address) { m_impl->pageAddress = address; }
std::string FileBrowser::PageIndex() const { return m_impl->pageIndex; }
void FileBrowser::SetPageIndex(const std::string& text) { m_impl->pageIndex = text; }

// Placeholders until the loads and handlers land; they keep the main window linking.
void FileBrowser::LoadFolderList() {}
void FileBrowser::LoadFilePage() {}
void FileBrowser::ShowFolderFiles() {}
void FileBrowser::ShowFirstPage() {}
void FileBrowser::ShowPreviousPage() {}
void FileBrowser::ShowNextPage() {}
void FileBrowser::PickPage() {}
void FileBrowser::JumpToPage() {}
void FileBrowser::SyncPageCombo() {}
void FileBrowser::DeleteSelectedFile() {}
void FileBrowser::DeleteSelectedFolder() {}
void FileBrowser::OpenSelectedFile() {}
void FileBrowser::OpenSelectedFolder() {}
void FileBrowser::OpenCurrentFolder() {}
void FileBrowser::OpenFolderWindow() {}

}  // namespace yz
