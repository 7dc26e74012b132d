#pragma once
// The client's configuration: design-time values, overridden once at start-up from the
// environment (YANZHOU_SERVICE_BASE, YANZHOU_FTP_HOST), and the user's folders. Read from any
// thread; only start-up and tests change it, through SetConfig, never by the environment
// behind a running worker's back.
#include <string>

namespace yz {

struct Config {
    // Scheme and host (and port) of the service, without a trailing slash.
    std::string serviceBase;
    // Host (or host:port) of the FTP server for uploads.
    std::string ftpHost;
    // The user's folders (no trailing slash).
    std::string homeDir;
    std::string documentsDir;
    std::string desktopDir;
    std::string tempDir;

    // Design-time values with the environment's overrides and the user's folders.
    static Config FromEnvironment();
};

// The process's configuration; made from the environment on first use.
Config CurrentConfig();
void SetConfig(Config config);

std::string ServiceBase();
std::string FtpHost();

}  // namespace yz
