#pragma once
// What the download window shows, from the manager's counts: the label text and the bar.
#include <cstdint>
#include <string>
#include <string_view>

namespace yz {

struct DownloadProgressView {
    std::string label;  // UTF-8, "已完成：" + per cent + "%"
    int bar = 0;        // 0 to 100
};

// `total` is the last size the manager reported (0 before any); per cent rounds halves away
// from zero.
DownloadProgressView DownloadProgressOf(int64_t done, int64_t total);

// The address as typed, without ASCII and full-width spaces before and after it (tabs and line
// breaks stay). UTF-8 in and out.
std::string TrimDownloadAddress(std::string_view typed);

}  // namespace yz
