#include "core/config.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace yz {
namespace {

constexpr const char* kDesignServiceBase = "http://127.0.0.1:8080";
constexpr const char* kDesignFtpHost = "127.0.0.1";

std::string FromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : fallback;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Addresses are joined as base + "/path": every trailing slash goes, "/" alone included.
std::string ServiceBaseOf(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::mutex g_mutex;
std::optional<Config> g_config;

}  // namespace

Config Config::FromEnvironment() {
    Config config;
    config.serviceBase =
        ServiceBaseOf(yz::FromEnvironment("YANZHOU_SERVICE_BASE", kDesignServiceBase));
    config.ftpHost = yz::FromEnvironment("YANZHOU_FTP_HOST", kDesignFtpHost);
    config.homeDir = WithoutTrailingSlash(yz::FromEnvironment("HOME", "/"));
    // Linux desktops keep documents and the desktop under the home folder; the windows replace
    // these with the toolkit's own view of the user's folders at start-up.
    config.documentsDir = config.homeDir + "/Documents";
    config.desktopDir = config.homeDir + "/Desktop";
    config.tempDir = WithoutTrailingSlash(yz::FromEnvironment("TMPDIR", "/tmp"));
    return config;
}

Config CurrentConfig() {
    std::lock_guard lock(g_mutex);
    if (!g_config) g_config = Config::FromEnvironment();
    return *g_config;
}

void SetConfig(Config config) {
    std::lock_guard lock(g_mutex);
    config.serviceBase = ServiceBaseOf(std::move(config.serviceBase));
    g_config = std::move(config);
}

std::string ServiceBase() { return CurrentConfig().serviceBase; }
std::string FtpHost() { return CurrentConfig().ftpHost; }

}  // namespace yz
