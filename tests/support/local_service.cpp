#include "tests/support/local_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace yz::test {

// The service prints "listening on 127.0.0.1:PORT" once it has bound the port it was given
// (0 asks the system for a free one).
LocalService::LocalService(std::vector<std::string> extraArgs) {
    const char* bin = std::getenv("YANZHOU_SERVICE_BIN");
    if (!bin || !*bin) {
        std::fprintf(stderr, "YANZHOU_SERVICE_BIN is not set\n");
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        // Nothing of the test process (its pipes, the web engine's sockets) stays open in the
        // service.
        close_range(3, ~0U, 0);
        std::vector<std::string> args{bin, "--host", "127.0.0.1", "--port", "0"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin, argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) {
        m_port = std::atoi(line.c_str() + colon + 1);
    }
    if (m_port <= 0) std::fprintf(stderr, "the service did not start: %s\n", line.c_str());
}

LocalService::~LocalService() { Stop(); }

bool LocalService::Stop() {
    if (m_pid <= 0) return false;
    const pid_t pid = m_pid;
    m_pid = -1;
    kill(pid, SIGTERM);
    // A service that does not stop within a few seconds must not hold the test up forever.
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;  // not our child any more: nothing to wait for or kill
        usleep(50'000);
    }
    std::fprintf(stderr, "the service did not stop on SIGTERM; killing it\n");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

std::string LocalService::Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

}  // namespace yz::test
