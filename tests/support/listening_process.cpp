#include "tests/support/listening_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace yz::test {

ListeningProcess StartListeningProcess(const std::vector<std::string>& argv) {
    ListeningProcess out;
    if (argv.empty()) return out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    out.pid = fork();
    if (out.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close_range(3, ~0U, 0);
        std::vector<std::string> args = argv;
        std::vector<char*> raw;
        for (auto& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(fds[1]);
    if (out.pid < 0) {
        close(fds[0]);
        return out;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) {
        out.port = std::atoi(line.c_str() + colon + 1);
    }
    if (out.port <= 0) {
        std::fprintf(stderr, "%s did not start: %s\n", argv[0].c_str(), line.c_str());
        StopListeningProcess(out.pid);
    }
    return out;
}

bool StopListeningProcess(pid_t pid) {
    if (pid <= 0) return false;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;  // not our child: nothing to wait for or kill
        usleep(50'000);
    }
    std::fprintf(stderr, "process %d did not stop on SIGTERM; killing it\n", static_cast<int>(pid));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

}  // namespace yz::test
