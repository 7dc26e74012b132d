/*
 * Splits the folder page into folder entries. Each pattern match is first narrowed to its link
 * text, and the id and name are then cut from that text by fixed markers.
 */
#include "browser/folder_rows.h"

#include "net/encoding.h"
#include "net/regex_scan.h"
#include "net/text.h"

namespace yz {

std::string DefaultFolderName() { return Gbk("默认文件夹"); }

std::string FolderNameFromPart(const std::string& namePart) {
    // ">" is below 0x40, so it is never the second byte of a GBK character.
    const size_t last = namePart.rfind('>');
    return last == std::string::npos ? namePart : namePart.substr(last + 1);
}

std::vector<ListEntry> ExtractFolderRows(const std::string& page, const std::string& pattern) {
    std::vector<ListEntry> rows;
    for (const std::string& match : AllMatches(page, pattern)) {
        // The id and the name are searched only inside this slice, so markers elsewhere in the
        // match are never picked up.
        const std::string inner = TextBetween(match, "margin-left: 10px;", "</a>");
        const int id = LeadingInteger(TextBetween(inner, "&ml=", "\""));
        rows.push_back({FolderNameFromPart(TextBetween(inner, "_blank", "&nbsp;")), id});
    }
    return rows;
}

}  // namespace yz
