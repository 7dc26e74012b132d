/*
 * Addresses are plain concatenations, each builder extending the one before; nothing is escaped,
 * so userNo and pageText go in exactly as given.
 */
#include "core/service_addresses.h"

namespace yz {

std::string FileListAddress(const std::string& base, const std::string& userNo) {
    return base + "/wdwj.php?pid=" + userNo;
}

std::string FolderFilesAddress(const std::string& base, const std::string& userNo, int folderId) {
    return FileListAddress(base, userNo) + "&ml=" + std::to_string(folderId);
}

std::string FolderPageAddress(const std::string& base, const std::string& userNo, int folderId,
                              const std::string& pageText) {
    return FolderFilesAddress(base, userNo, folderId) + "&yms=" + pageText;
}

std::string FileViewAddress(const std::string& base, int fileId) {
    return FileViewAddress(base, std::to_string(fileId));
}

std::string FileViewAddress(const std::string& base, const std::string& fileIdText) {
    return base + "/ym.php?pid=" + fileIdText;
}

}  // namespace yz
