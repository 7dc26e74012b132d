#pragma once
// Starting a helper server (the service, the FTP server) that prints "listening on HOST:PORT"
// once it is bound, and stopping it by its pid with a bounded wait.
#include <sys/types.h>

#include <string>
#include <vector>

namespace yz::test {

struct ListeningProcess {
    pid_t pid = -1;
    int port = 0;  // 0 when the process did not say it listens within the time allowed
};

// Runs argv[0] with the arguments; stdout is read up to its first line, everything else of the
// test process stays closed in the child.
ListeningProcess StartListeningProcess(const std::vector<std::string>& argv);

// SIGTERM, then up to five seconds for the process to end; true when it ended by itself with
// status 0. Otherwise it is killed.
bool StopListeningProcess(pid_t pid);

}  // namespace yz::test
