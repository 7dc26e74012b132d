#pragma once
// The one cookie store of the process. Every curl request sends what it holds for the host and
// stores what the answer sets; the embedded browsers are bridged to it in both directions
// through the change listeners. Thread-safe.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace yz {

struct Cookie {
    std::string host;   // lower-case host, no port
    std::string name;   // may be empty
    std::string value;  // the value alone, without attributes
    std::string path;   // "/" unless the cookie said otherwise
    bool operator==(const Cookie&) const = default;
};

class CookieStore {
  public:
    using Listener = std::function<void(const Cookie& cookie, bool removed)>;

    // Store a cookie under "http://" + host as the request routine does: `data` is everything
    // after the first "=" of the header line (value plus attributes such as path or expiry).
    // An expiry in the past or a max-age of 0 or less removes the cookie.
    void Set(const std::string& address, const std::string& name, const std::string& data);

    // Parse one whole "Set-Cookie" header value ("name=value; attrs") for a host.
    void SetFromHeader(const std::string& host, const std::string& headerValue);

    // Put a cookie in as it is (used by the browser bridge); notifies only when it changed.
    void Put(const Cookie& cookie, bool notify = true);
    void Remove(const Cookie& cookie, bool notify = true);

    // "a=1; b=2" for a host (port ignored), or empty when nothing is stored for it.
    std::string HeaderFor(const std::string& host) const;

    std::vector<Cookie> All() const;
    void Clear();

    // Called after every change, on the thread that made it. Returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);

  private:
    void Store(Cookie cookie, bool remove, bool notify);

    mutable std::mutex m_mutex;
    std::vector<Cookie> m_cookies;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
};

// The process-wide store.
CookieStore& ProcessCookies();

}  // namespace yz
