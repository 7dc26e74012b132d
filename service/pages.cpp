/*
 * Builds the service's HTML as UTF-8 strings, each wrapped by Page in a doctype and a head whose
 * meta declares gbk. Folder rows, file rows and the pager are laid out so that the markers the
 * client cuts on surround exactly the names and ids. File names go through HtmlEscape, while page
 * titles and account keys are inserted as they are. Paging links are rebuilt from a FileListing by
 * ListingAddress.
 */
#include "service/pages.h"

#include <cstdio>

#include "service/wire.h"

namespace yz::service {
namespace {

// Every Page starts with this doctype, and StaleKeyPage relies on its exact bytes.
constexpr const char* kDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";

// Uses binary units: 1023 gives "1023B", 1536 gives "1.50KB" and 1048576 gives "1.00MB".
std::string SizeText(int64_t bytes) {
    char out[32];
    if (bytes >= 1024 * 1024) {
        std::snprintf(out, sizeof out, "%.2fMB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    } else if (bytes >= 1024) {
        std::snprintf(out, sizeof out, "%.2fKB", static_cast<double>(bytes) / 1024.0);
    } else {
        std::snprintf(out, sizeof out, "%lldB", static_cast<long long>(bytes));
    }
    return out;
}

// idText goes only into the folder link, while the numeric id is used in id="x…" and in the upload
// and attribute links. Folder 12 with suffix "abc" links ml=12abc but gets id="x12" and ml=12 for
// uploads.
std::string FolderRow(const Account& account, int id, const std::string& idText,
                      const std::string& name, bool nested) {
    const std::string no = std::to_string(account.userNo);
    const std::string ids = std::to_string(id);
    // Everything the client cuts ("margin-left: 10px;", "&ml=", "_blank", "&nbsp;") stands
    // before id="x...": the row pattern ends its match at the first "\">" after that.
    return std::string("<div  style=\"height:35px;\">") +
           "<div style=\"float:left;margin-left: 10px;" + (nested ? "padding-left:24px;" : "") +
           "\"><a href=\"/wdwj.php?pid=" + no + "&ml=" + idText +
           "\" target=\"_blank\"><img src=\"/img/folder.gif\" alt=\"\" />" + HtmlEscape(name) +
           "&nbsp;</a></div><div style=\"float:right;\" id=\"x" + ids +
           "\"><a href=\"/sc/index1.php?zh=" + account.key + "&ml=" + ids +
           "\">上传</a> <a href=\"/mlsx.php?pid=" + ids + "&zh=" + account.key +
           "\">属性</a></div></div>\n";
}

// The yms page index is zero-based, matching FileListing::pageIndex.
std::string ListingAddress(const FileListing& l, int pageIndex) {
    return "/wdwj.php?pid=" + std::to_string(l.userNo) + "&ml=" + std::to_string(l.folder) +
           "&yms=" + std::to_string(pageIndex);
}

}  // namespace

std::string Page(const std::string& title, const std::string& body) {
    return std::string(kDoctype) +
           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\" />"
           "<title>" +
           title + "</title></head>\n<body>\n" + body + "\n</body></html>\n";
}

std::string FolderPage(const Account& account, const std::vector<const Folder*>& folders) {
    std::string rows;
    if (!folders.empty()) {
        // The default folder row appears only when the account has folders of its own. Otherwise
        // the page has a message and no rows at all.
        rows += FolderRow(account, kDefaultFolderId, "0", "默认文件夹", false);
        for (const Folder* f : folders) {
            rows += FolderRow(account, f->id, std::to_string(f->id) + f->idSuffix, f->name,
                              f->parent != kDefaultFolderId);
        }
    } else {
        rows = "<p>您还没有创建文件夹。</p>\n";
    }
    return Page("我的文件夹 - 砚舟网盘", "<h3>我的文件夹</h3>\n" + rows);
}

std::string FilePage(const FileListing& l) {
    std::string rows;
    for (const File* f : l.rows) {
        // Display text: after "5px;\">" up to "&nbsp;"; id: after "?pid=" up to "\"". The
        // three "&nbsp" before "下载量：" are what the row pattern steps through.
        rows += "<div style=\"float:left;\"><a href=\"/ym.php?pid=" + std::to_string(f->id) +
                "\" target=\"_blank\" style=\"margin-left:5px;\">" + HtmlEscape(f->name) +
                "&nbsp;</a></div><div style=\"float:right;\">大小：" + SizeText(f->size) +
                "&nbsp;上传于" + f->uploaded + "&nbsp;下载量：" + std::to_string(f->downloads) +
                "</div>\n";
    }
    // An empty page of files shows only a message, but the pager still follows it.
    if (l.rows.empty()) rows = "<p>这里还没有文件。</p>\n";
    // Shown one-based. With pageIndex 2 and pageCount 3 the text reads page 3 of 3, and only the
    // previous link is added.
    std::string pager = "<p>当前第" + std::to_string(l.pageIndex + 1) + "页，总共有" +
                        std::to_string(l.pageCount) + "页";
    if (l.pageIndex > 0)
        pager += " <a href=\"" + ListingAddress(l, l.pageIndex - 1) + "\">上一页</a>";
    if (l.pageIndex + 1 < l.pageCount) {
        pager += " <a href=\"" + ListingAddress(l, l.pageIndex + 1) + "\">下一页</a>";
    }
    pager += "</p>\n";
    return Page("我的文件 - 砚舟网盘", "<h3>我的文件</h3>\n" + rows + pager);
}

// "<id>_<name>" without escaping, for example "1001_a.txt". FileInfoPage escapes it before putting
// it in the markup.
std::string DownloadAddress(const File& file) { return std::to_string(file.id) + "_" + file.name; }

// The digest comes in separately because File::md5 may still be empty until it has been worked
// out.
std::string FileInfoPage(const File& file, const std::string& md5) {
    const std::string address = HtmlEscape(DownloadAddress(file));
    return Page("文件下载 - 砚舟网盘",
                "<h2>" + HtmlEscape(file.name) + "</h2>\n<p>文件大小：" + SizeText(file.size) +
                    "&nbsp;</p>\n<p>上传时间：" + file.uploaded + "&nbsp;下载次数：" +
                    std::to_string(file.downloads) + "</p>\n<p>MD5:" + md5 + "</p>\n<p>下载地址：" +
                    address + "</p>\n<p><a href=\"/up/" + address + "\">点击下载</a></p>");
}

std::string FolderAttributePage(const Folder& folder, const std::vector<const Folder*>& levels) {
    auto option = [&](int id, const std::string& name) {
        // The option equal to the folder's current parent is marked selected, and the default
        // folder is always offered first.
        return std::string(id == folder.parent ? "<option selected value=\"" : "<option value=\"") +
               std::to_string(id) + "\">" + HtmlEscape(name) + "</option>";
    };
    std::string select = "<select name=\"btn1\">" + option(kDefaultFolderId, "默认文件夹");
    for (const Folder* f : levels) select += option(f->id, f->name);
    select += "</select>";
    return Page("文件夹属性 - 砚舟网盘", "<h3>文件夹属性</h3>\n<p>文件夹名：" +
                                             HtmlEscape(folder.name) + "</p>\n<p>目录级别：" +
                                             select + "</p>");
}

std::string UploadPage(const Account& account, int folderId, const std::string& folderName) {
    // The form posts to the upload handler with the key and the target folder id. The refresh link
    // is relative to the upload page's own path.
    const std::string target =
        "/sc/upload.php?zh=" + account.key + "&ml=" + std::to_string(folderId);
    return Page(
        "上传文件 - 砚舟网盘",
        "<h3>上传文件到：" + HtmlEscape(folderName) + "</h3>\n<form method=\"post\" action=\"" +
            target +
            "\" enctype=\"multipart/form-data\" accept-charset=\"UTF-8\">\n"
            "<input type=\"file\" name=\"file\" /> <input type=\"submit\" value=\"上传\" />\n"
            "</form>\n<p><a href=\"sxwj.php?zh=" +
            account.key + "\">刷新</a></p>");
}

std::string StaleKeyPage() {
    // The six bytes "\r\n\r\n\r\n" put the "C" of "<!DOCTYPE" at the eleventh byte.
    return "\r\n\r\n\r\n" + Page("请重新登录 - 砚舟网盘", "<p>登录已失效，请重新登录。</p>");
}

std::string QqAuthorisePage(const std::vector<Account>& accounts) {
    std::string options;
    // One option per account, with the UserNo as its value and the escaped name as its text.
    for (const auto& a : accounts) {
        options += "<option value=\"" + std::to_string(a.userNo) + "\">" + HtmlEscape(a.name) +
                   "</option>";
    }
    return Page("QQ登录 - 砚舟网盘",
                "<h3>QQ授权登录</h3>\n<p>本机模拟的QQ授权：请选择要登录的帐号。</p>\n"
                "<form method=\"post\" action=\"/QQ/example/oauth/callback.php\">\n"
                "<select name=\"uno\">" +
                    options + "</select>\n<input type=\"submit\" value=\"授权登录\" />\n</form>");
}

}  // namespace yz::service
