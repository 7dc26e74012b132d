#pragma once
// Every request the service receives (test hooks excepted), for tests that check what the
// client sent. One line per request: "METHOD TARGET BODYLEN\tBODY", with TARGET and BODY
// escaped by EscapeBytes so that each request stays on one line.
#include <mutex>
#include <string>
#include <vector>

namespace yz::service {

class RequestLog {
  public:
    void Add(const std::string& method, const std::string& target, const std::string& body);
    std::string Text() const;
    void Clear();

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace yz::service
