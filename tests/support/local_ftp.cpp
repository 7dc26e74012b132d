#include "tests/support/local_ftp.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/listening_process.h"

namespace yz::test {

LocalFtpServer::LocalFtpServer(std::string root, std::vector<std::string> extraArgs)
    : m_root(std::move(root)) {
    const char* script = std::getenv("YANZHOU_FTP_SCRIPT");
    if (!script || !*script) {
        std::fprintf(stderr, "YANZHOU_FTP_SCRIPT is not set\n");
        return;
    }
    // Debian's pyftpdlib belongs to the system Python, not to whatever python3 PATH finds.
    std::vector<std::string> argv{"/usr/bin/python3", script, "--host", "127.0.0.1",
                                  "--port",           "0",    "--root", m_root};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    const ListeningProcess process = StartListeningProcess(argv);
    if (process.port > 0) {
        m_pid = process.pid;
        m_port = process.port;
    }
}

LocalFtpServer::~LocalFtpServer() { Stop(); }

bool LocalFtpServer::Stop() {
    if (m_pid <= 0) return false;
    const pid_t pid = m_pid;
    m_pid = -1;
    return StopListeningProcess(pid);
}

std::string LocalFtpServer::WebAddress(const std::string& name) const {
    return "ftp://127.0.0.1:" + std::to_string(m_port) + "/web/" + name;
}

}  // namespace yz::test
