#pragma once
// The rules of the FTP upload queue and the registration that follows each upload, as plain
// functions over texts. Local paths are the file system's bytes (UTF-8 on this platform); names
// that go to the service are GBK, or UTF-8 after a QQ sign-in.
#include <cstdint>
#include <string>
#include <string_view>

namespace yz {

// The text after the path's last "/"; the whole text when it holds none.
std::string FileNameOfPath(std::string_view path);
// The folder part of the path with its trailing "/"; empty when it holds none.
std::string FolderOfPath(std::string_view path);

// Size in bytes of a regular file; -1 when there is none at the path.
int64_t LocalFileSize(const std::string& path);

// The upload's address: "ftp://" + host + "/web/" + the name's GBK bytes, unencoded.
std::string FtpUploadAddress(std::string_view ftpHost, std::string_view localPath);

// The registration request of an uploaded file. The name is the local file's name as GBK, or
// as UTF-8 when the session came from QQ sign-in (source 12).
std::string RegistrationName(std::string_view localPath, int signInSource);
std::string RegistrationAddress(std::string_view serviceBase, std::string_view name,
                                std::string_view accountKey, int folderId);
// The service took the file when its reply holds this text anywhere (exact letters).
bool RegistrationSucceeded(std::string_view reply);

// Per cent of the file sent, 0 to 100, halves away from zero; 0 for an empty or missing file.
int UploadPercent(int64_t sent, int64_t size);

// Log texts.
inline constexpr const char* kUploadStartLog = "开始上传文件";
inline constexpr const char* kUploadDoneLog = "上传完成！";
inline constexpr const char* kUploadFailedLog = "上传失败，请重新上传！";

}  // namespace yz
