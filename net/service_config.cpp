/*
 * Reads the service base and the FTP host from environment variables, with built-in local defaults
 * when a variable is unset or empty.
 */
#include "net/service_config.h"

#include <cstdlib>

namespace yz {
namespace {

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string ServiceBase() {
    std::string base = FromEnvironment("YANZHOU_SERVICE_BASE", "http://127.0.0.1:8080");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string FtpHost() { return FromEnvironment("YANZHOU_FTP_HOST", "127.0.0.1"); }

}  // namespace yz
