#pragma once
// Addresses of the service's listing and file pages. Every address is the service base followed
// by a path; numbers go in as decimal text.
#include <string>

namespace yz {

// base + "/wdwj.php?pid=" + userNo: the first page of the default listing.
std::string FileListAddress(const std::string& base, const std::string& userNo);
// ... + "&ml=" + folderId: the first page of one folder.
std::string FolderFilesAddress(const std::string& base, const std::string& userNo, int folderId);
// ... + "&yms=" + pageText: one page of one folder (pageText as the caller has it).
std::string FolderPageAddress(const std::string& base, const std::string& userNo, int folderId,
                              const std::string& pageText);
// base + "/ym.php?pid=" + fileId: a file's own page (the id as a number or as the text given).
std::string FileViewAddress(const std::string& base, int fileId);
std::string FileViewAddress(const std::string& base, const std::string& fileIdText);

}  // namespace yz
