#include "tests/support/ftp_upload.h"

#include <cstdio>
#include <memory>

#include "net/curl_handles.h"
#include "net/url.h"
#include "tests/support/local_ftp.h"

namespace yz::test {
namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string FtpNameEscaped(const std::string& nameBytes) { return PercentEncodeBytes(nameBytes); }

FtpUploadResult FtpUploadFile(const std::string& address, const std::string& localPath) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(localPath.c_str(), "rb"));
    if (!file) return {false, "cannot open " + localPath};
    CurlEasy easy = NewCurlEasy();
    if (!easy) return {false, "no curl handle"};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_USERNAME, kFtpUser);
    curl_easy_setopt(easy.get(), CURLOPT_PASSWORD, kFtpPassword);
    curl_easy_setopt(easy.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_READDATA, file.get());
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = curl_easy_perform(easy.get());
    if (code != CURLE_OK) return {false, *error ? error : curl_easy_strerror(code)};
    return {true, {}};
}

}  // namespace yz::test
