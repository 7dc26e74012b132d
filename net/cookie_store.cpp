#include "net/cookie_store.h"

#include <curl/curl.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "net/cookie_line.h"
#include "net/text.h"
#include "net/url.h"

namespace yz {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<long long> ParseMaxAge(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        if (value < 1'000'000'000'000LL) value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// A control byte other than tab (which header values may hold) in a cookie: a zero byte would
// cut the Cookie header short and drop the cookies after it, a CR or LF would break the header
// in two. Browsers ignore such a cookie whole; the store does the same so that the requests and
// the embedded browsers keep the same cookies.
bool HasControlByte(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
    }
    return false;
}

struct ParsedCookie {
    Cookie cookie;
    bool expired = false;
};

// value; attr=...; attr=...: the value, the path, and whether the cookie is already gone.
ParsedCookie ParseData(std::string host, std::string_view name, std::string_view data) {
    ParsedCookie parsed;
    parsed.cookie.host = std::move(host);
    parsed.cookie.name = std::string(Trim(name));
    parsed.cookie.path = "/";
    const size_t semicolon = data.find(';');
    parsed.cookie.value = std::string(Trim(data.substr(0, semicolon)));

    std::optional<bool> expiredByMaxAge;
    bool expiredByDate = false;
    size_t from = semicolon;
    while (from != std::string_view::npos) {
        ++from;
        const size_t next = data.find(';', from);
        const std::string_view attribute = data.substr(
            from, next == std::string_view::npos ? std::string_view::npos : next - from);
        from = next;
        const size_t equals = attribute.find('=');
        const std::string_view key = Trim(attribute.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view()
                                           : Trim(attribute.substr(equals + 1));
        if (EqualIgnoringCase(key, "path")) {
            if (!value.empty() && value.front() == '/') parsed.cookie.path = std::string(value);
        } else if (EqualIgnoringCase(key, "max-age")) {
            if (const auto seconds = ParseMaxAge(value)) expiredByMaxAge = *seconds <= 0;
        } else if (EqualIgnoringCase(key, "expires")) {
            const time_t when = curl_getdate(std::string(value).c_str(), nullptr);
            if (when != -1) expiredByDate = when <= std::time(nullptr);
        }
    }
    // Max-Age wins over Expires when both are given.
    parsed.expired = expiredByMaxAge.value_or(expiredByDate);
    return parsed;
}

}  // namespace

void CookieStore::Set(const std::string& address, const std::string& name,
                      const std::string& data) {
    // The whole line counts, attributes included, as in a browser.
    if (HasControlByte(name) || HasControlByte(data)) return;
    ParsedCookie parsed = ParseData(UrlHost(address), name, data);
    if (parsed.cookie.host.empty()) return;
    // A line with neither name nor value would only add an empty entry to every request.
    if (!parsed.expired && parsed.cookie.name.empty() && parsed.cookie.value.empty()) return;
    Store(std::move(parsed.cookie), parsed.expired, true);
}

void CookieStore::SetFromHeader(const std::string& host, const std::string& headerValue) {
    const CookieLine line = SplitCookieLine(headerValue);
    Set("http://" + host, line.name, line.data);
}

void CookieStore::Put(const Cookie& cookie, bool notify) { Store(cookie, false, notify); }

void CookieStore::Remove(const Cookie& cookie, bool notify) { Store(cookie, true, notify); }

std::string CookieStore::HeaderFor(const std::string& host) const {
    const std::string bareHost = UrlHost(host);
    std::lock_guard lock(m_mutex);
    std::string header;
    for (const Cookie& cookie : m_cookies) {
        if (cookie.host != bareHost) continue;
        if (!header.empty()) header += "; ";
        if (!cookie.name.empty()) header += cookie.name + "=";
        header += cookie.value;
    }
    return header;
}

std::vector<Cookie> CookieStore::All() const {
    std::lock_guard lock(m_mutex);
    return m_cookies;
}

void CookieStore::Clear() {
    std::vector<Cookie> removed;
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(m_mutex);
        removed.swap(m_cookies);
        listeners = m_listeners;
    }
    for (const Cookie& cookie : removed) {
        for (const auto& entry : listeners) entry.second(cookie, true);
    }
}

int CookieStore::AddListener(Listener listener) {
    std::lock_guard lock(m_mutex);
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void CookieStore::RemoveListener(int id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void CookieStore::Store(Cookie cookie, bool remove, bool notify) {
    // Every way in ends here, the browser bridge's included: nothing stored may break a header.
    if (HasControlByte(cookie.host) || HasControlByte(cookie.name) ||
        HasControlByte(cookie.value) || HasControlByte(cookie.path)) {
        return;
    }
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_cookies.begin(), m_cookies.end(), [&](const Cookie& c) {
            return c.host == cookie.host && c.name == cookie.name && c.path == cookie.path;
        });
        if (remove) {
            if (it == m_cookies.end()) return;
            cookie = *it;
            m_cookies.erase(it);
        } else if (it != m_cookies.end()) {
            if (*it == cookie) return;
            *it = cookie;  // a replaced cookie keeps its place in the header
        } else {
            m_cookies.push_back(cookie);
        }
        if (notify) listeners = m_listeners;
    }
    // Listeners run outside the lock: they may read the store or set cookies themselves.
    for (const auto& entry : listeners) entry.second(cookie, remove);
}

CookieStore& ProcessCookies() {
    static CookieStore store;
    return store;
}

}  // namespace yz
