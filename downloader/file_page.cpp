/*
 * Pulls page fields out from between markers found with FindText. Its result is treated as
 * 1-based, with a value below 1 meaning not found, and is turned into a zero-based slice of the
 * view.
 */
#include "downloader/file_page.h"

#include "net/encoding.h"
#include "net/text.h"

namespace yz {

std::string TextBetweenIgnoringCase(std::string_view text, std::string_view startMarker,
                                    std::string_view endMarker) {
    const int64_t s = FindText(text, startMarker, 1, true);
    if (s < 1) return {};
    // Example: "MD5:" found at 10 gives a = 14, the 1-based first byte of the field. The slice
    // starts at index 13 and takes e - a bytes, and e equal to a gives empty.
    const int64_t a = s + static_cast<int64_t>(startMarker.size());
    if (a > static_cast<int64_t>(text.size())) return {};
    const int64_t e = FindText(text, endMarker, static_cast<int>(a), true);
    if (e <= a) return {};
    return std::string(text.substr(static_cast<size_t>(a - 1), static_cast<size_t>(e - a)));
}

FilePageFields ReadFilePageFields(std::string_view page) {
    FilePageFields fields;
    fields.name = TextBetweenIgnoringCase(page, "<h2>", "</h2>");
    fields.addressText = TextBetweenIgnoringCase(page, Gbk("下载地址："), "<");
    fields.sizeText = TextBetweenIgnoringCase(page, Gbk("大小"), "&nbsp;");
    fields.md5 = TextBetweenIgnoringCase(page, "MD5:", "<");
    return fields;
}

std::string FileIdFromProgramName(std::string_view programName) {
    return TextBetween(programName, "_", "_");
}

}  // namespace yz
