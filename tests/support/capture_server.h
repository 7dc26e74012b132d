#pragma once
// A raw HTTP stand-in on 127.0.0.1 for the request tests: it records the exact bytes of every
// request (header block, then Content-Length bytes of body) and answers each with canned raw
// bytes, so tests can check what goes on the wire and feed the client any answer at all.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace yz::test {

class CaptureServer {
  public:
    // How the server answers a request.
    enum class Mode {
        Answer,      // send the canned response, then close
        Silent,      // send nothing and keep the connection open until the client goes
        DropAnswer,  // send the first half of the canned response, then close
    };

    // Answers every request with `response` (raw bytes: status line, headers, blank line, body).
    explicit CaptureServer(std::string response = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    ~CaptureServer();
    CaptureServer(const CaptureServer&) = delete;
    CaptureServer& operator=(const CaptureServer&) = delete;

    bool Listening() const { return m_port > 0; }
    int Port() const { return m_port; }
    std::string Base() const;  // "http://127.0.0.1:PORT"

    void SetResponse(std::string response);
    // Answers for the next requests, in order; after they are used up `response` applies again.
    void QueueResponse(std::string response);
    void SetMode(Mode mode);

    // The raw requests received so far, in order.
    std::vector<std::string> Requests() const;
    std::string LastRequest() const;
    // Waits until at least `count` requests (or connections, for a silent server) arrived.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    size_t Connections() const;

    // A canned answer with the given extra header lines (each ending in "\r\n") and body.
    static std::string Answer(const std::string& headerLines, const std::string& body,
                              const std::string& status = "HTTP/1.1 200 OK");

  private:
    void Serve();
    void Handle(int client);
    std::string NextResponse();

    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::string m_response;
    std::deque<std::string> m_queued;
    Mode m_mode = Mode::Answer;
    std::vector<std::string> m_requests;
    size_t m_connections = 0;
};

// A loopback port nobody listens on: bound, then closed again.
int ClosedPort();

}  // namespace yz::test
