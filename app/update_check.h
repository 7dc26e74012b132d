#pragma once
// The update file "/ge.txt": "newest version|address of the update". The client is version 15.
#include <string>
#include <string_view>

namespace yz {

inline constexpr const char* kClientVersion = "15";
inline constexpr const char* kUpToDateLogLine = "当前软件是最新版本。\r\n";
inline constexpr const char* kNewVersionQuestion = "发现新版本，是否马上更新？";
inline constexpr const char* kUpdateUnknownLogLine = "无法获取版本信息，已跳过更新检查。\r\n";

struct UpdateCheck {
    enum class Kind { UpToDate, NewVersion, Unknown };
    Kind kind = Kind::Unknown;
    std::string address;  // the update's address, for NewVersion
};

// Field 1 exactly "15" is up to date; any other first field with an address in field 2 is a
// newer version. A file without a version and an address (unreadable, one field, empty
// address) has nothing to offer: Unknown.
UpdateCheck InterpretUpdateFile(std::string_view text);

std::string UpdateFileAddress();

}  // namespace yz
