#include "tests/support/local_service.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/listening_process.h"

namespace yz::test {

// The service prints "listening on 127.0.0.1:PORT" once it has bound the port it was given
// (0 asks the system for a free one).
LocalService::LocalService(std::vector<std::string> extraArgs) {
    const char* bin = std::getenv("YANZHOU_SERVICE_BIN");
    if (!bin || !*bin) {
        std::fprintf(stderr, "YANZHOU_SERVICE_BIN is not set\n");
        return;
    }
    std::vector<std::string> argv{bin, "--host", "127.0.0.1", "--port", "0"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    const ListeningProcess process = StartListeningProcess(argv);
    if (process.port > 0) {
        m_pid = process.pid;
        m_port = process.port;
    }
}

LocalService::~LocalService() { Stop(); }

bool LocalService::Stop() {
    if (m_pid <= 0) return false;
    const pid_t pid = m_pid;
    m_pid = -1;
    return StopListeningProcess(pid);
}

std::string LocalService::Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

}  // namespace yz::test
