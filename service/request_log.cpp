/*
 * Keeps one formatted line per request behind a mutex. Add appends a line, Text joins every line
 * with a newline after each, and Clear empties the list.
 */
#include "service/request_log.h"

#include "service/wire.h"

namespace yz::service {

void RequestLog::Add(const std::string& method, const std::string& target,
                     const std::string& body) {
    // BODYLEN counts the raw body bytes, not the escaped ones, and the line is built before the
    // lock is taken.
    std::string line = method + " " + EscapeBytes(target) + " " + std::to_string(body.size()) +
                       "\t" + EscapeBytes(body);
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
}

std::string RequestLog::Text() const {
    std::lock_guard lock(m_mutex);
    std::string out;
    for (const auto& l : m_lines) out += l + "\n";
    return out;
}

void RequestLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

}  // namespace yz::service
