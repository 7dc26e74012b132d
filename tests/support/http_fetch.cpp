#include "tests/support/http_fetch.h"

#include <strings.h>

#include "net/curl_handles.h"

namespace yz::test {
namespace {

size_t Append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

std::string HttpAnswer::Header(const std::string& name) const {
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(start, end - start);
        const auto colon = line.find(':');
        if (colon != std::string::npos && colon == name.size() &&
            strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            return line.substr(v);
        }
        start = end + 2;
    }
    return {};
}

HttpAnswer HttpFetch(const std::string& url, const std::vector<std::string>& headerLines) {
    HttpAnswer answer;
    CurlEasy easy = NewCurlEasy();
    if (!easy) return answer;
    CurlSlist list;
    for (const auto& line : headerLines) AppendToSlist(list, line.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, Append);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, &answer.headers);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    // Bodies are compared byte for byte: no decoding of any kind.
    curl_easy_setopt(easy.get(), CURLOPT_HTTP_CONTENT_DECODING, 0L);
    answer.complete = curl_easy_perform(easy.get()) == CURLE_OK;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

}  // namespace yz::test
