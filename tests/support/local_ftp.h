#pragma once
// Starts the service's FTP server (service/ftp_server.py under /usr/bin/python3) on a free
// loopback port for one fixture and stops it by its pid. The script's path comes from
// YANZHOU_FTP_SCRIPT (set by CTest). Uploads land in Root() + "/web/"; give the same folder to
// the service as --data so that it can register them.
#include <sys/types.h>

#include <string>
#include <vector>

namespace yz::test {

constexpr const char* kFtpUser = "lumoxi";
constexpr const char* kFtpPassword = "Tz4mWqR8vLdn2Ycx";

class LocalFtpServer {
  public:
    // Extra flags, e.g. {"--drop-after", "65536"}.
    explicit LocalFtpServer(std::string root, std::vector<std::string> extraArgs = {});
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    bool Running() const { return m_port > 0; }
    // SIGTERM and a bounded wait; true when it ended by itself with status 0.
    bool Stop();
    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    const std::string& Root() const { return m_root; }
    // "ftp://127.0.0.1:PORT/web/" + name, the name's bytes as they are.
    std::string WebAddress(const std::string& name) const;

  private:
    std::string m_root;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace yz::test
