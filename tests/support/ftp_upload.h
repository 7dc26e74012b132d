#pragma once
// What `curl -T FILE ftp://user:password@host:port/web/NAME` does, in process: one upload to the
// local FTP server, for tests that need a file to arrive by FTP before it is registered.
#include <string>

namespace yz::test {

// The name's bytes with everything but letters, digits and "-._~" as "%XX", so that curl sends
// exactly these bytes in STOR, whatever they are (GBK, UTF-8, blanks).
std::string FtpNameEscaped(const std::string& nameBytes);

struct FtpUploadResult {
    bool ok = false;
    std::string error;  // curl's text when not ok
};

// Sends the local file to `address` ("ftp://127.0.0.1:PORT/web/<escaped name>") as lumoxi.
FtpUploadResult FtpUploadFile(const std::string& address, const std::string& localPath);

}  // namespace yz::test
