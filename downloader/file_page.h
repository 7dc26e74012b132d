#pragma once
// What the downloader reads off the service: its file id from its own file name, and the four
// fields of the file's public page. Markers are found whatever the case of their ASCII letters
// (<H2>, md5:); a missing marker leaves its field empty.
#include <string>
#include <string_view>

namespace yz {

struct FilePageFields {
    // GBK bytes as the page has them.
    std::string name;         // between "<h2>" and "</h2>"
    std::string addressText;  // between "下载地址：" and "<": below "/up/", and the default name
    std::string sizeText;     // between "大小" and "&nbsp;" (the page's colon comes with it)
    std::string md5;          // between "MD5:" and "<"
};

FilePageFields ReadFilePageFields(std::string_view page);

// The text between the first start marker and the next end marker, both found ignoring the
// case of ASCII letters; empty when either is missing.
std::string TextBetweenIgnoringCase(std::string_view text, std::string_view startMarker,
                                    std::string_view endMarker);

// "_123_.exe" gives "123", "_-1_.exe" gives "-1".
std::string FileIdFromProgramName(std::string_view programName);

}  // namespace yz
