#pragma once
// The folder and file requests of the browser and the rules by which their answers are read.
// Names are GBK as typed; each request converts them to UTF-8 the way the service expects.
#include <string>

namespace yz {

// base + "/sc/index.php?zh=" + key + "&ml=0": the folder page of the main window's list.
std::string FolderListPageAddress(const std::string& base, const std::string& key);
// base + "/sc/index.php?zh=" + key: the folder page of the folder window.
std::string FolderChoicesPageAddress(const std::string& base, const std::string& key);
// base + "/sc/index1.php?zh=" + key + "&ml=" + folderId: the web upload page of a folder.
std::string UploadPageAddress(const std::string& base, const std::string& key, int folderId);
// The referral text (GBK) for the "下线推广" tab.
std::string ReferralText(const std::string& base, const std::string& userNo);

// Answer rules.
bool ChangeMade(const std::string& answer);     // contains "1"
bool FolderCreated(const std::string& answer);  // at least 3 bytes once "\r\n" are removed
// The parent id text of a folder attribute page (after the first "<option selected value=\"").
std::string ParentText(const std::string& attributePage);

// Requests; true when the answer says the change was made. A failed request reads as the empty
// answer and so as failure.
bool DeleteFileOnService(const std::string& base, const std::string& key, int fileId);
bool DeleteFolderOnService(const std::string& base, const std::string& key, int folderId);
bool CreateFolderOnService(const std::string& base, const std::string& key,
                           const std::string& gbkName, int parentId);
bool ModifyFolderOnService(const std::string& base, const std::string& key, int folderId,
                           const std::string& gbkName, int parentId);
// The parent id text of a folder, read from its attribute page ("" when it cannot be read).
std::string ReadParentText(const std::string& base, const std::string& key, int folderId);

}  // namespace yz
