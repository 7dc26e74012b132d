#pragma once
// Owning handles for libcurl objects and the one-time global set-up.
#include <curl/curl.h>

#include <memory>

namespace yz {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// curl_global_init, exactly once per process and safe to call from any thread.
void EnsureCurlGlobalInit();

// A fresh easy handle (global set-up done), or null.
CurlEasy NewCurlEasy();

// Appends one line; false when curl could not allocate it.
bool AppendToSlist(CurlSlist& list, const char* line);

}  // namespace yz
