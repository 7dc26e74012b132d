#pragma once
// The log (MainWindow's hidden box 日志编辑框): any thread appends UTF-8 text as it is, never
// waiting for the window. The sink keeps the whole text and tells its listener about each
// piece on the appending thread; the window's listener posts the piece to the box.
#include <functional>
#include <mutex>
#include <string>

namespace yz {

class LogSink {
  public:
    void Append(const std::string& utf8);
    std::string Text() const;

    // The listener must not wait for the window thread (post, don't run).
    void SetListener(std::function<void(const std::string& utf8)> listener);

  private:
    mutable std::mutex m_mutex;
    std::string m_text;
    std::function<void(const std::string&)> m_listener;
};

}  // namespace yz
