#include "net/web_request.h"

#include <algorithm>

#include "net/cookie_line.h"
#include "net/cookie_store.h"
#include "net/curl_handles.h"
#include "net/curl_transfer.h"
#include "net/event_pump.h"
#include "net/page_address.h"
#include "net/request_headers.h"
#include "net/text.h"
#include "net/url.h"

namespace yz {
namespace {

constexpr size_t kFailureLength = 255;
constexpr size_t kHeaderBufferBytes = 1024;

std::string FailureResult() { return std::string(kFailureLength, '\0'); }

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out(text);
    std::erase(out, ' ');
    return out;
}

// Options both routines share: the user agent, no proxy from the environment, a connection of
// its own that is closed afterwards, no redirect followed, the path sent exactly as given.
void SetCommonOptions(CURL* easy, const std::string& proxy) {
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    if (proxy.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    } else {
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    }
}

// Lines every request carries: a forced reload bypasses all caches. curl's own
// "Expect: 100-continue" (it would hold the body back) and "Proxy-Connection" are left out.
bool AppendFixedLines(CurlSlist& list, std::string_view callerHeaders) {
    if (!HasHeader(callerHeaders, "Cache-Control") &&
        !AppendToSlist(list, "Cache-Control: no-cache")) {
        return false;
    }
    if (!HasHeader(callerHeaders, "Pragma") && !AppendToSlist(list, "Pragma: no-cache")) {
        return false;
    }
    return AppendToSlist(list, "Expect:") && AppendToSlist(list, "Proxy-Connection:");
}

// "scheme://host:port/" for curl; nothing when curl finds the host unusable (a blank, user
// credentials, ...), which then fails like a host that cannot be reached.
CurlUrl OriginUrl(const char* scheme, const std::string& host, int port) {
    CurlUrl url(curl_url());
    if (!url || host.empty() || curl_url_set(url.get(), CURLUPART_SCHEME, scheme, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, std::to_string(port).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, "/", 0) != CURLUE_OK) {
        return nullptr;
    }
    return url;
}

std::string HeaderBlockForCaller(const TransferOutcome& outcome) {
    // The caller's buffer holds 1024 bytes including the closing zero byte; a block that does
    // not fit leaves it as the blanks it started as.
    if (outcome.headerBlockComplete && !outcome.headerBlock.empty() &&
        outcome.headerBlock.size() < kHeaderBufferBytes) {
        return outcome.headerBlock;
    }
    return std::string(kHeaderBufferBytes, ' ');
}

}  // namespace

std::string WebRequest(const std::string& address, const std::string& method,
                       const std::string& proxy, const std::string& headers,
                       const std::string& body, std::string* responseHeaders) {
    const std::string host = UrlHost(address);
    int port = UrlPort(address);
    const std::string path = UrlPath(address);
    if (port <= 0) port = 80;  // no number: the default port of HTTP
    if (port > 65535) return FailureResult();

    const std::string upper = UpperAscii(method);
    const bool isGet = method.empty() || upper == "GET";
    const bool isPost = upper == "POST";
    if (!isGet && !isPost) return FailureResult();  // nothing is sent for any other method
    const bool postWithBody = isPost && !body.empty();

    CurlEasy easy = NewCurlEasy();
    if (!easy) return FailureResult();
    const std::string proxyText = WithoutBlanks(proxy);
    SetCommonOptions(easy.get(), proxyText);

    // curl gets the host and port only; the request target goes on the wire as the address
    // has it (through a proxy in absolute form), with nothing but blanks and control bytes
    // escaped.
    const CurlUrl origin = OriginUrl("http", host, port);
    if (!origin) return FailureResult();
    const std::string wirePath = EscapeForWire(path);
    const std::string target =
        proxyText.empty()
            ? wirePath
            : "http://" + (port == 80 ? host : host + ":" + std::to_string(port)) + wirePath;
    curl_easy_setopt(easy.get(), CURLOPT_CURLU, origin.get());
    curl_easy_setopt(easy.get(), CURLOPT_REQUEST_TARGET, target.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);

    // The method goes out as the caller wrote it ("post" stays "post").
    if (postWithBody) {
        curl_easy_setopt(easy.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.data());
    } else {
        curl_easy_setopt(easy.get(), CURLOPT_HTTPGET, 1L);
    }
    if (!method.empty() && method != (postWithBody ? "POST" : "GET")) {
        curl_easy_setopt(easy.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    CurlSlist lines;
    for (const std::string& line :
         HeaderLines(CompleteRequestHeaders(headers, address, postWithBody, body.size()))) {
        if (!AppendToSlist(lines, line.c_str())) return FailureResult();
    }
    if (!AppendFixedLines(lines, headers)) return FailureResult();
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, lines.get());

    const std::string cookies = ProcessCookies().HeaderFor(host);
    if (!cookies.empty()) curl_easy_setopt(easy.get(), CURLOPT_COOKIE, cookies.c_str());

    TransferOutcome outcome = RunTransfer(std::move(easy), host);
    if (outcome.connectionFailed) return FailureResult();

    const std::string headerText = HeaderBlockForCaller(outcome);
    if (responseHeaders != nullptr) *responseHeaders = headerText;
    // The answer's cookies are already stored as each header arrived; copying them from the
    // header text again stores the same cookies, under the same host, once.
    CopySetCookieLines(headerText, host);
    return std::move(outcome.body);
}

std::string WebRequestText(const std::string& address, const std::string& method,
                           const std::string& proxy, const std::string& headers,
                           const std::string& body, std::string* responseHeaders) {
    return BytesToText(WebRequest(address, method, proxy, headers, body, responseHeaders));
}

std::string ReadPage(const std::string& address) {
    const auto split = SplitPageAddress(address);
    if (!split) return {};
    CurlUrl origin(curl_url());
    if (!origin || curl_url_set(origin.get(), CURLUPART_URL,
                                (EscapeForWire(split->origin) + "/").c_str(), 0) != CURLUE_OK) {
        return {};
    }
    char* rawHost = nullptr;
    if (curl_url_get(origin.get(), CURLUPART_HOST, &rawHost, 0) != CURLUE_OK) return {};
    // The cookie store's key for the host, as the request routine makes it.
    const std::string host = LowerAsciiLetters(rawHost);
    curl_free(rawHost);

    CurlEasy easy = NewCurlEasy();
    if (!easy) return {};
    SetCommonOptions(easy.get(), "");
    // As in the request routine, the path and query go on the wire as the address has them.
    const std::string target = EscapeForWire(split->target);
    curl_easy_setopt(easy.get(), CURLOPT_CURLU, origin.get());
    curl_easy_setopt(easy.get(), CURLOPT_REQUEST_TARGET, target.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);

    CurlSlist lines;
    if (!AppendToSlist(lines, "Accept: */*") || !AppendFixedLines(lines, "")) return {};
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, lines.get());

    const std::string cookies = ProcessCookies().HeaderFor(host);
    if (!cookies.empty()) curl_easy_setopt(easy.get(), CURLOPT_COOKIE, cookies.c_str());

    TransferOutcome outcome = RunTransfer(std::move(easy), host);
    if (outcome.connectionFailed) return {};
    return std::move(outcome.body);
}

}  // namespace yz
