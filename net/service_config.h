#pragma once
#include <string>

namespace yz {

// Scheme and host (and port) of the service, without a trailing slash. Design-time default is
// the local service; YANZHOU_SERVICE_BASE overrides it.
std::string ServiceBase();

// Host of the FTP server for uploads; YANZHOU_FTP_HOST overrides the design-time default.
std::string FtpHost();

}  // namespace yz
