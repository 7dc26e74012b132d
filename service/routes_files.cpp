// The file list pages, a file's page, file delete and the registration of FTP uploads.
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "net/encoding.h"
#include "service/content.h"
#include "service/pages.h"
#include "service/service.h"
#include "service/wire.h"

namespace yz::service {
namespace {

// An unknown account or folder lists nothing and counts 0 pages; an existing folder without
// files has one empty page.
FileListing ListingFor(Store& store, const httplib::Request& req) {
    FileListing l;
    l.userNo = LeadingNumber(RawQueryValue(req, "pid"));
    l.folder = LeadingNumber(RawQueryValue(req, "ml"));
    l.pageIndex = LeadingNumber(RawQueryValue(req, "yms"));
    if (!store.AccountByNo(l.userNo)) return l;
    if (l.folder != kDefaultFolderId && !store.FolderOf(l.userNo, l.folder)) return l;
    const auto files = store.FilesIn(l.userNo, l.folder);
    const int count = static_cast<int>(files.size());
    l.pageCount = count == 0 ? 1 : (count + kFilesPerPage - 1) / kFilesPerPage;
    if (l.pageIndex < 0) return l;
    const long long first = static_cast<long long>(l.pageIndex) * kFilesPerPage;
    for (long long i = first; i < count && i < first + kFilesPerPage; ++i) {
        l.rows.push_back(files[static_cast<size_t>(i)]);
    }
    return l;
}

// The file in the FTP inbox that a registration names: the bytes as sent, then their other
// encoding, so that both GBK and UTF-8 clients find files that either kind uploaded. Names that
// could leave the inbox ("..", a slash) or are empty find nothing.
std::optional<std::string> FindUpload(const std::string& webDir, const std::string& raw) {
    if (raw.empty() || raw == "." || raw == ".." ||
        raw.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::string> candidates{raw};
    candidates.push_back(IsUtf8(raw) ? Utf8ToGbk(raw) : GbkToUtf8(raw));
    for (const auto& name : candidates) {
        if (name.empty() || name.find('/') != std::string::npos) continue;
        const std::string path = webDir + "/" + name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return std::nullopt;
}

}  // namespace

void InstallFileRoutes(httplib::Server& server, Service& service) {
    // "/wdwj.php?pid=<UserNo>[&ml=<folder>][&yms=<page from 0>]", newest files first.
    server.Get("/wdwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        SendPage(res, FilePage(ListingFor(service.Data(), req)));
    });

    server.Get("/ym.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        File* file = service.Data().FileById(LeadingNumber(RawQueryValue(req, "pid")));
        if (!file)
            return SendPage(res, Page("文件下载 - 砚舟网盘", "<p>文件不存在或已被删除。</p>"));
        // Files on disk get theirs when registered; seed and web-form files are small.
        if (file->md5.empty()) file->md5 = Md5Of(file->content);
        SendPage(res, FileInfoPage(*file, file->md5));
    });

    // "/post/scwj.php?pid=<file>&zh=<key>": "1" or "0".
    server.Post("/post/scwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
        const bool done = account && service.Data().DeleteFile(
                                         account->userNo, LeadingNumber(RawQueryValue(req, "pid")));
        SendBytes(res, done ? "1" : "0");
    });

    // "/tjwj.php?wjdl=<name>&bsm=<key>&mlid=<folder>": registers a file that arrived by FTP in
    // DATA/web/. The name comes as GBK, or as UTF-8 after QQ sign-in; it is listed as UTF-8.
    server.Get("/tjwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const std::string raw = UnescapeWireBlanks(RawQueryValue(req, "wjdl"));
        int userNo = 0;
        int folder = LeadingNumber(RawQueryValue(req, "mlid"));
        {
            auto lock = service.Lock();
            const Account* account = service.Data().AccountByKey(RawQueryValue(req, "bsm"));
            if (!account) return SendBytes(res, "0");
            userNo = account->userNo;
            if (!service.Data().FolderOf(userNo, folder)) folder = kDefaultFolderId;
        }
        const auto found = FindUpload(service.WebDir(), raw);
        if (!found) return SendBytes(res, "0");
        // The file leaves the FTP inbox: a later upload under the same name must not change
        // the bytes of this record.
        const std::string kept = service.NewStorePath();
        std::error_code error;
        std::filesystem::rename(*found, kept, error);
        if (error) return SendBytes(res, "0");
        const int64_t size = static_cast<int64_t>(std::filesystem::file_size(kept, error));
        if (error) return SendBytes(res, "0");
        const Content content = Content::OnDisk(kept, size);
        std::string md5 = Md5Of(content);  // may take a while: outside the lock
        const std::string name = AsUtf8(raw);
        auto lock = service.Lock();
        const int id = service.Data().AddFile(userNo, folder, name, content, std::move(md5));
        SendBytes(res, "INSERT INTO `wenjian` (id, wjm, mlid, yhid) VALUES (" + std::to_string(id) +
                           ", '" + Utf8ToGbk(name) + "', " + std::to_string(folder) + ", " +
                           std::to_string(userNo) + ")");
    });
}

}  // namespace yz::service
