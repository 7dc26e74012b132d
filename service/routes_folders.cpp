// The folder page, the web upload page, folder attributes and the folder scripts.
#include "net/encoding.h"
#include "service/pages.h"
#include "service/service.h"
#include "service/wire.h"

namespace yz::service {
namespace {

// The default folder id, and any id the owner has no folder under, both get the default folder's
// name, so a page always has a folder label.
std::string FolderName(Store& store, int owner, int id) {
    if (id == kDefaultFolderId) return "默认文件夹";
    const Folder* f = store.FolderOf(owner, id);
    return f ? f->name : "默认文件夹";
}

// The web upload page of a valid key, or the page that tells the watchdog the key is gone.
void SendUploadPage(Service& service, const httplib::Request& req, httplib::Response& res) {
    // The lock stays held until the page is built, because the account pointer points into the
    // store.
    auto lock = service.Lock();
    const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
    if (!account) return SendPage(res, StaleKeyPage());
    int folder = LeadingNumber(RawQueryValue(req, "ml"));
    // A folder the account does not own falls back to the default folder, so the page never names
    // another account's folder.
    if (!service.Data().FolderOf(account->userNo, folder)) folder = kDefaultFolderId;
    SendPage(res,
             UploadPage(*account, folder, FolderName(service.Data(), account->userNo, folder)));
}

// Browsers send the file name in the form's charset (UTF-8); anything else is taken as GBK.
std::string UploadedName(const std::string& raw) {
    // Conversion comes before the separator search. A GBK trail byte can equal the backslash,
    // which cannot happen inside UTF-8 text.
    std::string name = AsUtf8(raw);
    const auto slash = name.find_last_of("/\\");
    // A browser that sends a full path such as C:\dir\a.txt gives a.txt. A name that ends in a
    // separator becomes the placeholder name.
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name.empty() ? "未命名文件" : name;
}

}  // namespace

// Most handlers take the service lock and look the account up by its key. An unknown key gets
// StaleKeyPage on pages and "0" on scripts.
void InstallFolderRoutes(httplib::Server& server, Service& service) {
    // "/sc/index.php?zh=<key>[&ml=0]": one row per folder (see FolderPage).
    server.Get("/sc/index.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
        if (!account) return SendPage(res, StaleKeyPage());
        SendPage(res, FolderPage(*account, service.Data().FoldersInOrder(account->userNo)));
    });

    server.Get("/sc/index1.php", [&service](const httplib::Request& req, httplib::Response& res) {
        SendUploadPage(service, req, res);
    });
    // The upload page's own refresh link.
    server.Get("/sc/sxwj.php", [&service](const httplib::Request& req, httplib::Response& res) {
        SendUploadPage(service, req, res);
    });

    // The upload page's form: multipart, one file in the field "file".
    server.Post("/sc/upload.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
        if (!account) return SendPage(res, StaleKeyPage());
        // The file name is checked as well, since a form sent with no file chosen can still carry
        // a file part with an empty name.
        if (!req.has_file("file") || req.get_file_value("file").filename.empty()) {
            return SendPage(res, Page("上传文件 - 砚舟网盘", "<p>请选择要上传的文件。</p>"));
        }
        const auto file = req.get_file_value("file");
        int folder = LeadingNumber(RawQueryValue(req, "ml"));
        // The folder is checked again because the posted ml need not be the one the page offered.
        if (!service.Data().FolderOf(account->userNo, folder)) folder = kDefaultFolderId;
        const std::string name = UploadedName(file.filename);
        // Web-form uploads are kept in memory, unlike FTP uploads, which are moved into the
        // store's own path on disk.
        service.Data().AddFile(account->userNo, folder, name, Content::InMemory(file.content));
        // The link goes back to the upload page for the same folder, so the user keeps uploading
        // where they were.
        const std::string back =
            "/sc/index1.php?zh=" + account->key + "&ml=" + std::to_string(folder);
        SendPage(res, Page("上传文件 - 砚舟网盘", "<p>上传成功：" + HtmlEscape(name) +
                                                      "</p>\n<p><a href=\"" + back +
                                                      "\">继续上传</a></p>"));
    });

    server.Get("/wdml.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const int userNo = LeadingNumber(RawQueryValue(req, "pid"));
        // The default folder is written ahead of the stored folders, so even an unknown UserNo
        // gets one row.
        std::string items = "<li>默认文件夹</li>";
        for (const Folder* f : service.Data().FoldersInOrder(userNo)) {
            items += "<li>" + HtmlEscape(f->name) + "</li>";
        }
        SendPage(res, Page("我的目录 - 砚舟网盘", "<h3>我的目录</h3>\n<ul>" + items + "</ul>"));
    });

    // "/mlsx.php?pid=<folder>&zh=<key>": the first "<option selected value=\"" names the parent.
    server.Get("/mlsx.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        Store& store = service.Data();
        const Account* account = store.AccountByKey(RawQueryValue(req, "zh"));
        const Folder* folder =
            account ? store.FolderOf(account->userNo, LeadingNumber(RawQueryValue(req, "pid")))
                    : nullptr;
        // A null account also leads here, so the account pointer is known to be valid below.
        if (!folder) return SendPage(res, Page("文件夹属性 - 砚舟网盘", "<p>文件夹不存在。</p>"));
        std::vector<const Folder*> levels;
        for (const Folder* f : store.FoldersInOrder(account->userNo)) {
            // Folders that IsWithin reports as inside the chosen folder are left out of the parent
            // choices, so the page offers no move into its own subtree.
            if (!store.IsWithin(f->id, folder->id)) levels.push_back(f);
        }
        SendPage(res, FolderAttributePage(*folder, levels));
    });

    // Body "fwmm=<UTF-8 name>&ejml=<parent>". Answer "ok<new id>" (at least 3 bytes), or "0".
    server.Post("/post/cjml.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const RawFields form(req.body);
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
        if (!account) return SendBytes(res, "0");
        // The folder name goes to the store as the raw bytes sent. Uploaded file names pass
        // through AsUtf8 instead.
        const auto id = service.Data().CreateFolder(account->userNo, form.Get("fwmm"),
                                                    LeadingNumber(form.Get("ejml")));
        SendBytes(res, id ? "ok" + std::to_string(*id) : "0");
    });

    // "/post/sz5.php?pid=<key>&mlid=<folder>", body "btn2=<name>&btn1=<parent>": "1" or "0".
    server.Post("/post/sz5.php", [&service](const httplib::Request& req, httplib::Response& res) {
        const RawFields form(req.body);
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "pid"));
        // The answer is "0" both for an unknown key and for a change that ModifyFolder refuses.
        const bool done = account && service.Data().ModifyFolder(
                                         account->userNo, LeadingNumber(RawQueryValue(req, "mlid")),
                                         form.Get("btn2"), LeadingNumber(form.Get("btn1")));
        SendBytes(res, done ? "1" : "0");
    });

    // "/post/scml.php?pid=<folder>&zh=<key>": "1" or "0" (a folder with sub-folders stays).
    server.Post("/post/scml.php", [&service](const httplib::Request& req, httplib::Response& res) {
        auto lock = service.Lock();
        const Account* account = service.Data().AccountByKey(RawQueryValue(req, "zh"));
        // The answer is "0" both for an unknown key and for a folder that DeleteFolder keeps.
        const bool done = account && service.Data().DeleteFolder(
                                         account->userNo, LeadingNumber(RawQueryValue(req, "pid")));
        SendBytes(res, done ? "1" : "0");
    });
}

}  // namespace yz::service
