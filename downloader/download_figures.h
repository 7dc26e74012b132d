#pragma once
// The downloader's progress and speed texts.
#include <cstdint>
#include <string>

namespace yz {

// Up to 13 significant digits, no trailing zeros: 0.5, 12.3046875, 0.3333333333333, 512.
std::string FigureText(double value);

// "下载速度(" + KB/s over the two seconds between updates + "KB/s)".
std::string SpeedLabel(int64_t bytesInTwoSeconds);

// done ÷ size × 100 cut toward zero, within 0 to 100; 0 while the file is missing or empty.
int ProgressPercent(int64_t done, int64_t size);

// "下载进度(" + per cent + "%)".
std::string ProgressLabel(int percent);

}  // namespace yz
