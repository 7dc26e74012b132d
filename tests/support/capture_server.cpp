/*
 * Runs a one-connection-at-a-time HTTP responder on a background thread. Serve waits on the
 * listening socket and an eventfd. Handle reads one full request, records it, sends the next
 * response and then drains the client before closing. Responses come from the FIFO queue first,
 * then from the default. m_mutex guards the responses, mode, log and connection count. m_changed
 * is notified after each new connection and each recorded request so that WaitForRequests wakes
 * up.
 */
#include "tests/support/capture_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string_view>

namespace yz::test {
namespace {

// Client waits poll in 50 ms slices so m_stop is rechecked often; each connection gets at most 30
// s in total.
constexpr int kPollMilliseconds = 50;
constexpr auto kClientPatience = std::chrono::seconds(30);

// Port 0 lets the kernel pick a free loopback port, which getsockname then reads back. On failure
// the socket is closed, -1 is returned and `port` is left unchanged.
int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Example: "...\r\nContent-Length:  12\r\n" gives 12 (blanks skipped, digits read until a
// non-digit). A missing header gives 0, so only the header block is awaited.
size_t ContentLength(std::string_view head) {
    // Case-insensitive search for the header name at a line start.
    std::string lower(head);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    size_t i = at + std::strlen("\r\ncontent-length:");
    while (i < lower.size() && lower[i] == ' ') ++i;
    size_t value = 0;
    while (i < lower.size() && lower[i] >= '0' && lower[i] <= '9') {
        value = value * 10 + static_cast<size_t>(lower[i] - '0');
        ++i;
    }
    return value;
}

}  // namespace

// On any failure m_port stays 0, so Listening() is false and no thread starts.
CaptureServer::CaptureServer(std::string response) : m_response(std::move(response)) {
    int port = 0;
    m_listenFd = BindLoopback(port);
    if (m_listenFd < 0 || listen(m_listenFd, 16) != 0) return;
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) return;
    m_port = port;
    m_thread = std::thread([this] { Serve(); });
}

CaptureServer::~CaptureServer() {
    // m_stop is set before the wake write, so Serve sees it once poll returns. The thread is
    // joined before the descriptors it polls are closed.
    m_stop = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
    }
    if (m_thread.joinable()) m_thread.join();
    if (m_listenFd >= 0) close(m_listenFd);
    if (m_wakeFd >= 0) close(m_wakeFd);
}

std::string CaptureServer::Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void CaptureServer::SetResponse(std::string response) {
    std::lock_guard lock(m_mutex);
    m_response = std::move(response);
}

void CaptureServer::QueueResponse(std::string response) {
    std::lock_guard lock(m_mutex);
    m_queued.push_back(std::move(response));
}

void CaptureServer::SetMode(Mode mode) {
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

std::vector<std::string> CaptureServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::string CaptureServer::LastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? std::string() : m_requests.back();
}

bool CaptureServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        // A silent server records no request, so connections are counted in its place.
        return m_requests.size() >= count || (m_mode == Mode::Silent && m_connections >= count);
    });
}

size_t CaptureServer::Connections() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

std::string CaptureServer::Answer(const std::string& headerLines, const std::string& body,
                                  const std::string& status) {
    // Example: Answer("", "ab") gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection:
    // close\r\n\r\nab".
    return status + "\r\n" + headerLines + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string CaptureServer::NextResponse() {
    std::lock_guard lock(m_mutex);
    // The default response is never used up; only queued ones are.
    if (m_queued.empty()) return m_response;
    std::string next = std::move(m_queued.front());
    m_queued.pop_front();
    return next;
}

void CaptureServer::Serve() {
    while (!m_stop) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // No timeout: only a connection or the destructor's wake ends the wait. A failed poll just
        // retries. Clients are handled one after another, so later ones wait in the backlog.
        if (poll(fds, 2, -1) < 0) continue;
        if (m_stop) break;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Handle(client);
        close(client);
    }
}

// One connection: read the header block and its body, record them, answer as the mode says.
// Every wait also watches the stop signal so that the destructor never hangs.
void CaptureServer::Handle(int client) {
    Mode mode;
    {
        std::lock_guard lock(m_mutex);
        ++m_connections;
        // The mode is read once per connection; SetMode affects the next connection, not this one.
        mode = m_mode;
    }
    m_changed.notify_all();

    const auto deadline = std::chrono::steady_clock::now() + kClientPatience;
    auto waitFor = [&](short events) {
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            pollfd fds[2] = {{client, events, 0}, {m_wakeFd, POLLIN, 0}};
            // Any event on the client counts, including hangup or error; the following recv then
            // returns 0 or -1 and ends the loop.
            if (poll(fds, 2, kPollMilliseconds) > 0 && fds[0].revents != 0) return true;
        }
        return false;
    };

    if (mode == Mode::Silent) {
        // Hold the connection until the client gives up (read returns 0) or the server stops.
        char sink[4096];
        while (waitFor(POLLIN)) {
            if (recv(client, sink, sizeof sink, 0) <= 0) break;
        }
        return;
    }

    std::string request;
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[65536];
    // Example: a header block ending at index 40 with Content-Length 5 gives wanted = 40 + 4 + 5 =
    // 49. An early close or timeout still records the partial request.
    while (headEnd == std::string::npos || request.size() < wanted) {
        if (!waitFor(POLLIN)) break;
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
        if (headEnd == std::string::npos) {
            headEnd = request.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                wanted = headEnd + 4 + ContentLength(std::string_view(request).substr(0, headEnd));
            }
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    m_changed.notify_all();

    std::string response = NextResponse();
    // Example: a 60-byte response sends only its first 30 bytes.
    if (mode == Mode::DropAnswer) response.resize(response.size() / 2);
    size_t sent = 0;
    while (sent < response.size() && waitFor(POLLOUT)) {
        const ssize_t n =
            send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    // Signals the end of the answer while keeping the read side open for draining.
    shutdown(client, SHUT_WR);
    // Let the client read everything before the socket goes (a close with unread input would
    // reset the connection).
    while (waitFor(POLLIN)) {
        if (recv(client, buffer, sizeof buffer, 0) <= 0) break;
    }
}

int ClosedPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    // Returns 0 when no port could be bound.
    if (fd < 0) return 0;
    close(fd);
    return port;
}

}  // namespace yz::test
