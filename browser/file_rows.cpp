/*
 * Turns one page of the file listing into display rows and a page count, using regex matches for
 * the rows and marker searches for each field.
 */
#include "browser/file_rows.h"

#include "net/encoding.h"
#include "net/regex_scan.h"
#include "net/text.h"

namespace yz {

std::string DefaultFileRowPattern() {
    return Gbk("<div style=\"float:left;\">.*?&nbsp;.*?&nbsp.*?&nbsp;下载量：.*?");
}

std::vector<ListEntry> ExtractFileRows(const std::string& page, const std::string& pattern) {
    std::vector<ListEntry> rows;
    for (const std::string& match : AllMatches(page, pattern)) {
        // The text runs from "5px;\">" to the first "&nbsp;" in the match; the id is the leading
        // number between "?pid=" and the next quote.
        rows.push_back({TextBetween(match, "5px;\">", "&nbsp;"),
                        LeadingInteger(TextBetween(match, "?pid=", "\""))});
    }
    return rows;
}

int PageCount(const std::string& page) {
    static const std::string start = Gbk("总共有");
    static const std::string end = Gbk("页");
    return LeadingInteger(TextBetween(page, start, end));
}

}  // namespace yz
