#pragma once
// The check after a registered upload: the service's own page of the new file names an MD5,
// which must be the MD5 of the bytes the client read while sending. Reads pages only.
#include <string>
#include <string_view>

namespace yz {

// The id of the newest row named `name` (the service's bytes: GBK, or UTF-8 after a QQ
// sign-in) on a page of the file listing; 0 when there is none.
int FindFileIdByName(const std::string& listingPage, const std::string& name);
// The MD5 the file's own page ("/ym.php") names, lower case; empty when it names none.
std::string Md5OnFilePage(const std::string& filePage);

enum class UploadCheck { Matches, Differs };

// Reads the folder's first page and the file's page under `serviceBase`. A file not found, a
// page without an MD5 or a local MD5 that is missing all count as differing: the upload could
// not be confirmed.
UploadCheck CheckUploadedFile(const std::string& serviceBase, const std::string& userNo,
                              int folderId, const std::string& name, std::string_view localMd5);

}  // namespace yz
