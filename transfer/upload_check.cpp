/*
 * Confirms an upload by reading two service pages: the folder's listing, to find the new file's id
 * from its name, and then that file's page, to read the MD5 it shows and compare it with the local
 * MD5. Any step that finds nothing makes the result Differs.
 */
#include "transfer/upload_check.h"

#include <algorithm>
#include <cctype>

#include "core/service_addresses.h"
#include "net/encoding.h"
#include "net/md5.h"
#include "net/regex_scan.h"
#include "net/text.h"
#include "net/web_request.h"
#include "transfer/upload_rules.h"

namespace yz {

int FindFileIdByName(const std::string& listingPage, const std::string& name) {
    if (name.empty()) return 0;
    // The file list's own row pattern (GBK): name between `5px;">` and the first "&nbsp;".
    static const std::string pattern =
        Gbk("<div style=\"float:left;\">.*?&nbsp;.*?&nbsp.*?&nbsp;下载量：.*?");
    const std::string escaped = HtmlEscape(name);
    int newest = 0;
    for (const std::string& row : AllMatches(listingPage, pattern)) {
        const std::string shown = TextBetween(row, "5px;\">", "&nbsp;");
        // A name may appear HTML-escaped on the page, so both the plain and the escaped form count
        // as a match.
        if (shown != name && shown != escaped) continue;
        // When several rows have the same name, the largest id is kept.
        newest = std::max(newest, LeadingInteger(TextBetween(row, "?pid=", "\"")));
    }
    return newest;
}

std::string Md5OnFilePage(const std::string& filePage) {
    if (FindText(filePage, "MD5:") <= 0) return "";
    // Lower-cased and stripped of whitespace, so "AB CD" on the page becomes "abcd".
    std::string md5 = LowerAsciiLetters(TextBetween(filePage, "MD5:", "<"));
    md5.erase(std::remove_if(md5.begin(), md5.end(),
                             [](unsigned char c) { return std::isspace(c) != 0; }),
              md5.end());
    return md5;
}

UploadCheck CheckUploadedFile(const std::string& serviceBase, const std::string& userNo,
                              int folderId, const std::string& name, std::string_view localMd5) {
    // With no local MD5 there is nothing to compare, so no page is read.
    if (localMd5.empty()) return UploadCheck::Differs;
    const int id =
        FindFileIdByName(ReadPage(FolderFilesAddress(serviceBase, userNo, folderId)), name);
    if (id <= 0) return UploadCheck::Differs;
    const std::string page = ReadPage(FileViewAddress(serviceBase, id));
    return SameMd5(localMd5, Md5OnFilePage(page)) ? UploadCheck::Matches : UploadCheck::Differs;
}

}  // namespace yz
