// The stand-alone downloader end to end, as "下载该文件" starts it, on a 512 MiB file of the
// local service: from "开始下载" to the closing question, against curl -o of the same address
// in the same run, with the time of one MD5 pass alone over the same file and, of the
// downloader's time, the download and the part of the file left to hash at its end; the bytes
// read back for the MD5 per byte of the file; the downloader's peak memory. The downloader's test
// log (downloader/main.cpp) gives the times and figures. Measured on the open loopback and on a
// line capped at 256 MiB/s. Prints figures; asserts nothing.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/config.h"
#include "net/web_request.h"
#include "tests/support/local_service.h"
#include "tests/support/temp_folder.h"
#include "transfer/downloader_launch.h"

namespace {

using namespace std::chrono_literals;

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The fields of the log's line for `step`; empty while it has not come.
std::vector<std::string> Step(const std::string& log, const std::string& step) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');) fields.push_back(field);
        if (!fields.empty() && fields[0] == step) return fields;
    }
    return {};
}

double CurlSeconds(const std::string& address, const std::string& out) {
    const long long start = MonotonicMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("curl", "curl", "-s", "-S", "-f", "-o", out.c_str(), address.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = (MonotonicMs() - start) / 1000.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// One MD5 pass over a file by the openssl tool.
double Md5Seconds(const std::string& path) {
    const long long start = MonotonicMs();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        execlp("openssl", "openssl", "dgst", "-md5", path.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = (MonotonicMs() - start) / 1000.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Runs the rounds against a service started with `serviceArgs` and prints the figures under
// `what`; false when nothing could be measured.
bool Measure(const std::string& what, std::vector<std::string> serviceArgs, int roundCount) {
    const int64_t size = int64_t{512} << 20;
    yz::test::TempFolder data;
    yz::test::TempFolder temp;
    yz::test::TempFolder home;
    serviceArgs.insert(serviceArgs.begin(), {"--data", data.Path()});
    yz::test::LocalService service(serviceArgs);
    if (!service.Running()) {
        std::puts("the local service did not start (YANZHOU_SERVICE_BIN?)");
        return false;
    }
    const std::string made =
        yz::ReadPage(service.Base() + "/_test/make-file?name=big.bin&size=" + std::to_string(size));
    const size_t blank = made.find(' ');
    if (blank == std::string::npos) {
        std::puts("the service made no file");
        return false;
    }
    const std::string id = made.substr(0, blank);
    const std::string address = service.Base() + "/up/" + id + "_big.bin";

    yz::Config config = yz::CurrentConfig();
    config.tempDir = temp.Path();
    yz::SetConfig(config);
    setenv("YANZHOU_SERVICE_BASE", service.Base().c_str(), 1);
    setenv("HOME", home.Path().c_str(), 1);
    (void)system(("mkdir -p '" + home.Path() + "/Desktop'").c_str());

    // Per round: curl, the MD5 alone of curl's file (the floor under any way of confirming the
    // file by its MD5), the downloader, and of it the download and the part hashed after it.
    struct Round {
        double curl = -1, md5 = -1, downloader = -1, download = -1, tail = -1;
    };
    std::vector<Round> rounds;
    double readRatio = 0;
    long peakKb = 0;
    bool ok = true;
    for (int round = 0; round < roundCount; ++round) {
        Round r;
        r.curl = CurlSeconds(address, home.Path() + "/curl.bin");
        r.md5 = Md5Seconds(home.Path() + "/curl.bin");
        std::remove((home.Path() + "/curl.bin").c_str());
        sync();

        const std::string log = home.Path() + "/steps" + std::to_string(round) + ".log";
        setenv("YANZHOU_DOWNLOADER_TEST_LOG", log.c_str(), 1);
        const auto pid = yz::LaunchFileDownloader(std::stoi(id));
        if (!pid) {
            std::puts("the downloader did not start");
            return false;
        }
        const long long deadline = MonotonicMs() + 600000;
        while (Step(log, "complete").empty() && MonotonicMs() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        kill(static_cast<pid_t>(*pid), SIGTERM);
        const auto start = Step(log, "start");
        const auto ended = Step(log, "ended");
        const auto followed = Step(log, "followed");
        const auto question = Step(log, "question");
        const auto complete = Step(log, "complete");
        std::remove((home.Path() + "/Desktop/" + id + "_big.bin").c_str());
        sync();
        if (r.curl < 0 || start.size() < 2 || question.size() < 4 || complete.size() < 7) {
            ok = false;
            continue;
        }
        // Fields: step, [texts], clock ms, peak kB, bytes read for digests.
        const auto clock = [](const std::vector<std::string>& step) {
            return std::stoll(step[step.size() - 3]);
        };
        r.downloader = (clock(question) - clock(start)) / 1000.0;
        if (ended.size() >= 4) r.download = (clock(ended) - clock(start)) / 1000.0;
        if (followed.size() >= 5) r.tail = std::stod(followed[1]) / static_cast<double>(size);
        rounds.push_back(r);
        readRatio = std::max(readRatio, std::stod(complete.back()) / static_cast<double>(size));
        peakKb = std::max(peakKb, std::stol(complete[complete.size() - 2]));
        const long long gone = MonotonicMs() + 10000;
        while (kill(static_cast<pid_t>(*pid), 0) == 0 && MonotonicMs() < gone) {
            std::this_thread::sleep_for(20ms);
        }
    }
    std::vector<double> ratios;
    double best = 1e30, bestCurl = 1e30, bestMd5 = 1e30;
    for (const Round& r : rounds) {
        std::printf(
            "  round: curl -o %.2f s, MD5 alone %.2f s, downloader %.2f s (download %.2f s, "
            "then %.3f of the file left to hash); ratio %.2f\n",
            r.curl, r.md5, r.downloader, r.download, r.tail, r.downloader / r.curl);
        ratios.push_back(r.downloader / r.curl);
        best = std::min(best, r.downloader);
        bestCurl = std::min(bestCurl, r.curl);
        if (r.md5 > 0) bestMd5 = std::min(bestMd5, r.md5);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios.empty() ? -1 : ratios[ratios.size() / 2];
    std::printf(
        "downloader 512 MiB, %s, start to question: best %.2f s%s, curl -o best %.2f s; ratio "
        "of bests %.2f, median of rounds %.2f (target <= 1.5; MD5 alone / curl: %.2f)\n",
        what.c_str(), best, ok ? "" : " FAILED", bestCurl, best / bestCurl, median,
        bestMd5 / bestCurl);
    std::printf("bytes read for the MD5 / file size: %.3f (target <= 1.0)\n", readRatio);
    std::printf("downloader peak memory: %.1f MB (target < 100 MB)\n", peakKb / 1024.0);
    return ok;
}

}  // namespace

int main() {
    // Forked children must not print this process's buffered lines again.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("YANZHOU_SERVICE_BIN", YZ_SERVICE_BIN, 0);  // for a run outside scripts/bench.sh
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The open loopback, where a download outruns one MD5 pass; then a line of 256 MiB/s
    // (about 2 Gbit/s), slower than MD5 on common processors, as a real network is.
    const bool open = Measure("open loopback", {}, 5);
    const bool line = Measure("256 MiB/s line", {"--rate-per-connection", "268435456"}, 3);
    return open && line ? 0 : 1;
}
