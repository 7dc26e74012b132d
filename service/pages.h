#pragma once
// The HTML the service answers with, written as UTF-8 here and sent as GBK. The pieces the
// client scrapes (folder rows, file rows, the page count, the attribute select, the refresh
// link of the upload page) are shaped so that its patterns and markers cut out exactly the
// names and ids; the tests in tests/service run the client's cuts over these pages.
#include <string>
#include <vector>

#include "service/model.h"

namespace yz::service {

// A whole page around a body.
std::string Page(const std::string& title, const std::string& body);

// The folder page: the default folder first, then every folder, each followed by its
// sub-folders. An account without folders of its own gets a page without rows.
std::string FolderPage(const Account& account, const std::vector<const Folder*>& folders);

struct FileListing {
    int userNo = 0;
    int folder = 0;
    int pageIndex = 0;
    int pageCount = 0;
    std::vector<const File*> rows;  // the files of this page only
};
std::string FilePage(const FileListing& listing);

std::string FileInfoPage(const File& file, const std::string& md5);
std::string DownloadAddress(const File& file);

// The attribute page of a folder: a select of the levels it may go to, its parent selected.
std::string FolderAttributePage(const Folder& folder, const std::vector<const Folder*>& levels);

// The web upload page for a valid key, into one folder.
std::string UploadPage(const Account& account, int folderId, const std::string& folderName);
// The page for a key that is no longer valid. The client's watchdog reads its bytes 11 to the
// first double quote as "CTYPE html PUBLIC ", so it starts with exactly six line-break bytes.
std::string StaleKeyPage();

std::string QqAuthorisePage(const std::vector<Account>& accounts);

}  // namespace yz::service
