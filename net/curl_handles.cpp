#include "net/curl_handles.h"

#include <mutex>

namespace yz {

void EnsureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlEasy NewCurlEasy() {
    EnsureCurlGlobalInit();
    return CurlEasy(curl_easy_init());
}

bool AppendToSlist(CurlSlist& list, const char* line) {
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (grown == nullptr) return false;  // the old list is still intact and still owned
    list.release();
    list.reset(grown);
    return true;
}

}  // namespace yz
