// The file list pages, a file's page and download, file delete and upload registration.
#include <openssl/evp.h>

#include <cstdio>

#include "net/encoding.h"
#include "service/pages.h"
#include "service/service.h"
#include "service/wire.h"

namespace yz::service {
namespace {

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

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

}  // namespace

void InstallFileRoutes(httplib::Server& server, Service& service) {
    // "/wdwj.php?pid=<UserNo>[&ml=<folder>][&yms=<page from 0>]", newest files first.
    server.Get("/wdwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        SendPage(res, FilePage(ListingFor(service.Data(), req)));
    });

    server.Get("/ym.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const File* file = service.Data().FileById(LeadingNumber(RawQueryValue(req, "pid")));
        if (!file)
            return SendPage(res, Page("文件下载 - 砚舟网盘", "<p>文件不存在或已被删除。</p>"));
        SendPage(res, FileInfoPage(*file, Md5Hex(Store::ContentOf(*file))));
    });

    // "/up/<id>_<name>": the file's bytes; only the leading id counts.
    server.Get(R"(/up/(.*))", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        File* file = service.Data().FileById(LeadingNumber(req.matches[1].str()));
        if (!file) {
            res.status = 404;
            return;
        }
        ++file->downloads;
        SendBytes(res, Store::ContentOf(*file), "application/octet-stream");
    });

    // "/post/scwj.php?pid=<file>&zh=<key>": "1" or "0".
    server.Post("/post/scwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
        const bool done = account && service.Data().DeleteFile(
                                         account->userNo, LeadingNumber(RawQueryValue(req, "pid")));
        SendBytes(res, done ? "1" : "0");
    });

    // "/tjwj.php?wjdl=<name>&bsm=<key>&mlid=<folder>": registers a file that arrived by FTP. The
    // name comes as GBK, or as UTF-8 after QQ sign-in; it is stored as UTF-8 either way.
    server.Get("/tjwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const std::string raw = UnescapeWireBlanks(RawQueryValue(req, "wjdl"));
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "bsm"));
        if (!account || raw.empty()) return SendBytes(res, "0");
        int folder = LeadingNumber(RawQueryValue(req, "mlid"));
        if (!service.Data().FolderOf(account->userNo, folder)) folder = kDefaultFolderId;
        const std::string name = IsUtf8(raw) ? raw : GbkToUtf8(raw);
        const int id = service.Data().AddFile(account->userNo, folder, name, "");
        SendBytes(res, "INSERT INTO `wenjian` (id, wjm, mlid, yhid) VALUES (" + std::to_string(id) +
                           ", '" + Utf8ToGbk(name) + "', " + std::to_string(folder) + ", " +
                           std::to_string(account->userNo) + ")");
    });
}

}  // namespace yz::service
