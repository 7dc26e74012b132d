/*
 * Turns byte counts, speeds and remaining bytes into the short Chinese texts of the transfer list
 * and the status strip, and joins the upload and download figures into the strip's single line.
 * The functions keep no state and take no locks, so the timer may call them on any tick.
 */
#include "transfer/transfer_figures.h"

#include <cmath>
#include <cstdio>

namespace yz {

std::string FormatBytes(int64_t bytes) {
    if (bytes < 0) return "--";
    if (bytes < 1024) return std::to_string(bytes) + " B";
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = -1;
    // Divides by 1024 until the value is below 1024 or the unit is TB: 1536 gives 1.5 and "1.5
    // KB", 150000 gives 146.48, which is at least 100 and so prints as "146 KB"; a size beyond TB
    // stays in TB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 100 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return text;
}

std::string FormatSpeed(double bytesPerSecond) {
    if (!(bytesPerSecond > 0) || !std::isfinite(bytesPerSecond)) return "--";
    return FormatBytes(static_cast<int64_t>(bytesPerSecond)) + "/s";
}

std::string FormatRemaining(int64_t remainingBytes, double bytesPerSecond) {
    if (remainingBytes < 0 || !(bytesPerSecond > 0) || !std::isfinite(bytesPerSecond)) return "--";
    // Rounded up, so 10.2 seconds left shows as "11 秒"; 3725 seconds shows as "1 时 2 分".
    const double exact = std::ceil(static_cast<double>(remainingBytes) / bytesPerSecond);
    // Beyond a few days the figure says nothing useful.
    if (exact > 99.0 * 3600) return "--";
    const int64_t seconds = static_cast<int64_t>(exact);
    if (seconds < 60) return std::to_string(seconds) + " 秒";
    if (seconds < 3600) {
        return std::to_string(seconds / 60) + " 分 " + std::to_string(seconds % 60) + " 秒";
    }
    return std::to_string(seconds / 3600) + " 时 " + std::to_string(seconds % 3600 / 60) + " 分";
}

std::string StatusLine(const StatusFigures& f) {
    std::string line;
    if (f.fileName) {
        if (f.registering) {
            line = "正在登记 " + *f.fileName;
        } else {
            line = "正在上传 " + *f.fileName + " " + std::to_string(f.percent) + "%";
            if (f.speed > 0) line += "  " + FormatSpeed(f.speed);
        }
        if (f.waitingFiles > 0) line += "  还剩 " + std::to_string(f.waitingFiles) + " 个文件";
    }
    if (f.downloadPercent) {
        // When there is an upload part, four spaces keep the download part apart from it.
        if (!line.empty()) line += "    ";
        line += "正在下载 " + std::to_string(*f.downloadPercent) + "%";
        if (f.downloadSpeed > 0) line += "  " + FormatSpeed(f.downloadSpeed);
    }
    return line.empty() ? "传输空闲" : line;
}

}  // namespace yz
