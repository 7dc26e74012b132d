/*
 * The listener is copied under the mutex and called after release, so a listener that appends
 * again does not deadlock and other appenders are not held up.
 */
#include "core/log_sink.h"

namespace yz {

void LogSink::Append(const std::string& utf8) {
    std::function<void(const std::string&)> listener;
    {
        std::lock_guard lock(m_mutex);
        m_text += utf8;
        listener = m_listener;
    }
    if (listener) listener(utf8);
}

std::string LogSink::Text() const {
    std::lock_guard lock(m_mutex);
    return m_text;
}

void LogSink::SetListener(std::function<void(const std::string&)> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

}  // namespace yz
