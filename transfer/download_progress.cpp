#include "transfer/download_progress.h"

#include <algorithm>
#include <cmath>

namespace yz {
namespace {

constexpr std::string_view kAsciiSpace = " ";
constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";  // U+3000

}  // namespace

DownloadProgressView DownloadProgressOf(int64_t done, int64_t total) {
    DownloadProgressView view;
    long long percent = 0;
    if (total > 0) {
        // std::llround rounds halves away from zero.
        percent = std::llround(static_cast<double>(done) / static_cast<double>(total) * 100.0);
        view.bar = static_cast<int>(std::clamp<long long>(percent, 0, 100));
    }
    view.label = "已完成：" + std::to_string(percent) + "%";
    return view;
}

std::string TrimDownloadAddress(std::string_view typed) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::string_view space : {kAsciiSpace, kFullWidthSpace}) {
            if (typed.starts_with(space)) {
                typed.remove_prefix(space.size());
                changed = true;
            }
            if (typed.ends_with(space)) {
                typed.remove_suffix(space.size());
                changed = true;
            }
        }
    }
    return std::string(typed);
}

}  // namespace yz
