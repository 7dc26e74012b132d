#pragma once
// The transfer list's and the status strip's texts, from plain figures. UTF-8, Chinese.
#include <cstdint>
#include <optional>
#include <string>

namespace yz {

// "0 B", "512 B", "1.2 KB", "3.4 MB", "1.1 GB"; "--" for a size that is not known (< 0).
std::string FormatBytes(int64_t bytes);
// FormatBytes + "/s"; "--" for no speed.
std::string FormatSpeed(double bytesPerSecond);
// "12 秒", "3 分 5 秒", "2 时 4 分"; "--" when nothing can be said (no speed or no size).
std::string FormatRemaining(int64_t remainingBytes, double bytesPerSecond);

struct StatusFigures {
    // The upload under way, if any.
    std::optional<std::string> fileName;
    bool registering = false;
    int percent = 0;
    double speed = 0;
    int waitingFiles = 0;  // queued behind the current one
    // The download window's task, if one runs.
    std::optional<int> downloadPercent;
    double downloadSpeed = 0;
};

// One line: "传输空闲", or "正在上传 报告.pdf 45%  1.2 MB/s  还剩 3 个文件", a running download
// after it.
std::string StatusLine(const StatusFigures& figures);

}  // namespace yz
