#pragma once
// Starts the real yanzhou-service on a free loopback port for one test fixture and stops it by
// its pid. The binary comes from YANZHOU_SERVICE_BIN (set by CTest).
#include <sys/types.h>

#include <string>
#include <vector>

namespace yz::test {

class LocalService {
  public:
    // Extra command-line flags for the service may be given.
    explicit LocalService(std::vector<std::string> extraArgs = {});
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    bool Running() const { return m_port > 0; }
    // Sends SIGTERM and waits; true when the service ended by itself with status 0 within a few
    // seconds (otherwise it is killed). The destructor does the same.
    bool Stop();
    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    // "http://127.0.0.1:PORT"
    std::string Base() const;

  private:
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace yz::test
