#pragma once
// The settings record of one transfer task, for the FTP upload client and the download
// manager alike. Callers make one with the defaults, set what they need and hand it over; the
// receiver copies it, so the record may be reused at once.
#include <cstdint>
#include <functional>
#include <string>

namespace yz {

// Kinds of task. Each transfer object treats a task given to it as of its own kind.
inline constexpr int32_t kTaskKindFtpUpload = 8192;
inline constexpr int32_t kTaskKindHttpDownload = 4096;

// Event codes.
inline constexpr int32_t kEventTotalSize = 3;   // value: total size in bytes
inline constexpr int32_t kEventTaskEnd = 4;     // value: bytes done; a: 1 success, 0 failure
inline constexpr int32_t kEventNameClash = 18;  // answer 0: choose another name, 1: replace

// The password sent when a task keeps the default anonymous log-in.
inline constexpr const char* kAnonymousPassword = "yanzhou@localhost";

inline constexpr const char* kDefaultBinaryTypes = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";

// (code, task, value, a, b) -> answer. The value is 64-bit so that sizes of 2 GiB and more fit.
using TaskEventHandler =
    std::function<int32_t(int32_t code, int32_t task, int64_t value, int32_t a, int32_t b)>;
using TaskMessageHandler = std::function<void(const std::string& message)>;

struct TaskParam {
    int32_t Kind = 1;
    // "ftp://" + host + path for an upload, an HTTP address for a download; a port may
    // follow the host after ":".
    std::string Address;
    // Upload: the file to send. Download: the file to write, or a folder ending in "/" (or a
    // backslash) into which the manager writes under a name it chooses.
    std::string LocalPath;
    std::string UserName = "anonymous";
    std::string Password = kAnonymousPassword;
    int32_t Connections = 1;
    int32_t SpeedLimit = 0;          // bytes per second, 0 is no limit
    int32_t ConnectTimeout = 20000;  // ms: connecting and logging in
    int32_t SendTimeout = 20000;     // ms: sending one block of data
    int32_t ReplyTimeout = 20000;    // ms: a reply to a command, or received data
    int32_t StopWait = 1000;         // ms a stop waits for a worker to end
    int32_t ReceiveBlock = 20480;    // bytes of one receive of a download
    int32_t SendBlock = 1024;        // bytes of one send of an upload
    TaskMessageHandler OnMessage;
    TaskEventHandler OnEvent;
    std::string Unused16;
    int32_t TransferType = 1;  // 1 binary, 2 ASCII, 3 chosen per file by BinaryTypes
    std::string BinaryTypes = kDefaultBinaryTypes;
    std::string Unused19;
    std::string Unused20;
};

}  // namespace yz
