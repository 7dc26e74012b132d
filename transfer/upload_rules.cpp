#include "transfer/upload_rules.h"

#include <sys/stat.h>

#include <cmath>

#include "net/encoding.h"
#include "net/text.h"

namespace yz {
namespace {

// The position after the last "/" (0 when there is none). A path is the file system's UTF-8,
// whose continuation bytes are never "/".
size_t NameStart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string FileNameOfPath(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

std::string FolderOfPath(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

int64_t LocalFileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

std::string FtpUploadAddress(std::string_view ftpHost, std::string_view localPath) {
    return "ftp://" + std::string(ftpHost) + "/web/" + Utf8ToGbk(FileNameOfPath(localPath));
}

std::string RegistrationName(std::string_view localPath, int signInSource) {
    const std::string name = FileNameOfPath(localPath);
    return signInSource == 12 ? name : Utf8ToGbk(name);
}

std::string RegistrationAddress(std::string_view serviceBase, std::string_view name,
                                std::string_view accountKey, int folderId) {
    return std::string(serviceBase) + "/tjwj.php?wjdl=" + std::string(name) +
           "&bsm=" + std::string(accountKey) + "&mlid=" + std::to_string(folderId);
}

bool RegistrationSucceeded(std::string_view reply) {
    return FindText(reply, "INSERT INTO `wenjian`") > 0;
}

int UploadPercent(int64_t sent, int64_t size) {
    if (size <= 0 || sent <= 0) return 0;
    if (sent >= size) return 100;
    // 64-bit counts in a wide floating type: files of 2 GiB and more show their true share.
    const long double percent = static_cast<long double>(sent) * 100.0L / size;
    return static_cast<int>(std::floor(percent + 0.5L));
}

}  // namespace yz
