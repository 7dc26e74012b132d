/*
 * Formats download figures: speed in KB/s from bytes counted over two seconds, and a whole per
 * cent worked out in integer arithmetic.
 */
#include "downloader/download_figures.h"

#include <algorithm>
#include <cstdio>

namespace yz {

std::string FigureText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.13g", value);
    return text;
}

std::string SpeedLabel(int64_t bytesInTwoSeconds) {
    // Example: 3072 bytes gives 3072 / 1024 / 2 = 1.5, so 下载速度(1.5KB/s).
    return "下载速度(" + FigureText(static_cast<double>(bytesInTwoSeconds) / 1024.0 / 2.0) +
           "KB/s)";
}

int ProgressPercent(int64_t done, int64_t size) {
    // A negative size stands for a missing file, and a zero size would divide by zero.
    if (size <= 0 || done <= 0) return 0;
    // Whole numbers: no rounding of a quotient can push 99.99... up to 100.
    const int64_t percent = done >= size ? 100 : done * 100 / size;
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

std::string ProgressLabel(int percent) { return "下载进度(" + std::to_string(percent) + "%)"; }

}  // namespace yz
