// Throughput of the transfer objects against curl's own command-line tool, in the same run and
// against the same loopback servers: a 512 MiB FTP upload, a 512 MiB download over three connections
// on an open line, and three connections against one where each connection is rate-capped.
// Prints seconds, MiB/s and ratios; asserts nothing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "net/web_request.h"
#include "tests/support/local_ftp.h"
#include "tests/support/local_service.h"
#include "tests/support/temp_folder.h"
#include "transfer/download_manager.h"
#include "transfer/ftp_upload_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;

double Seconds(const std::function<bool()>& run, bool& ok) {
    const auto start = Clock::now();
    ok = run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds of this process and of its children that have ended (curl), so that a run
// of ours and a run of curl are both counted; the servers end only after the benchmark.
double CpuSeconds() {
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage {};
        getrusage(who, &usage);
        total += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// The best wall time and the least processor time over the rounds of one side.
struct Side {
    double wall = 1e30;
    double cpu = 1e30;
    bool ok = true;

    void Run(const std::function<bool()>& run) {
        const double cpuBefore = CpuSeconds();
        bool done = false;
        wall = std::min(wall, Seconds(run, done));
        cpu = std::min(cpu, CpuSeconds() - cpuBefore);
        ok = ok && done;
    }
};

constexpr int kRounds = 5;

// The best of five rounds of each, taken in turns, so that a busy moment of the machine (or
// of the Python FTP server) does not fall on one side only. `before` runs ahead of each run,
// untimed.
std::pair<Side, Side> BestOfTurns(const std::function<bool()>& ours,
                                  const std::function<bool()>& theirs,
                                  const std::function<void()>& before = [] {}) {
    Side sideOurs;
    Side sideTheirs;
    for (int round = 0; round < kRounds; ++round) {
        before();
        sideTheirs.Run(theirs);
        before();
        sideOurs.Run(ours);
    }
    return {sideOurs, sideTheirs};
}

bool RunCurl(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string curl = "curl";
    argv.push_back(curl.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp("curl", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeFile(const std::string& path, size_t size) {
    std::string block(1 << 20, '\0');
    unsigned state = 12345;
    for (char& c : block) c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t left = size; left > 0;) {
        const size_t now = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(now));
        left -= now;
    }
    return static_cast<bool>(out);
}

// Throughput ratio (above 1: ours is faster) and processor time on the client side of each.
void Report(const std::string& what, double mib, const std::pair<Side, Side>& sides) {
    const auto& [ours, theirs] = sides;
    std::printf(
        "%-44s ours %5.2f s (%6.1f MiB/s, cpu %4.2f s)%s  curl %5.2f s (%6.1f MiB/s, cpu %4.2f "
        "s)%s  ratio %.2f\n",
        what.c_str(), ours.wall, mib / ours.wall, ours.cpu, ours.ok ? "" : " FAILED", theirs.wall,
        mib / theirs.wall, theirs.cpu, theirs.ok ? "" : " FAILED", theirs.wall / ours.wall);
}

bool Upload(const std::string& address, const std::string& path, int32_t sendBlock, bool hash) {
    yz::TaskParam task;
    task.Address = address;
    task.LocalPath = path;
    task.UserName = yz::test::kFtpUser;
    task.Password = yz::test::kFtpPassword;
    task.SendBlock = sendBlock;
    std::promise<bool> done;
    task.OnEvent = [&](int32_t code, int32_t, int64_t, int32_t a, int32_t) {
        if (code == yz::kEventTaskEnd) done.set_value(a == 1);
        return 0;
    };
    yz::FtpUploadClient client;
    client.SetHashSentBytes(hash);
    client.Start(task);
    return done.get_future().get();
}

bool Download(const std::string& address, const std::string& path, int connections,
              int32_t receiveBlock = 10240 /* as the download window sets it */) {
    yz::TaskParam task;
    task.Address = address;
    task.LocalPath = path;
    task.Connections = connections;
    task.ReceiveBlock = receiveBlock;
    task.ReplyTimeout = 10000;
    std::promise<bool> done;
    task.OnEvent = [&](int32_t code, int32_t, int64_t, int32_t a, int32_t) {
        if (code == yz::kEventTaskEnd) done.set_value(a == 1);
        return code == yz::kEventNameClash ? 1 : 0;
    };
    yz::DownloadManager manager;
    manager.AddTask(task);
    return done.get_future().get();
}

// A registered file of `size` generated bytes on the service; its "/up/" address.
std::string ServiceFile(const yz::test::LocalService& service, size_t size) {
    const std::string answer = yz::ReadPage(
        service.Base() + "/_test/make-file?name=bench.bin&size=" + std::to_string(size));
    const std::string id = answer.substr(0, answer.find(' '));
    return service.Base() + "/up/" + id + "_bench.bin";
}

// With arguments, only the parts named (upload, download, capped) run.
bool Wanted(int argc, char** argv, std::string_view part) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i) {
        if (part == argv[i]) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Paths of the servers, for a run outside CTest.
    setenv("YANZHOU_FTP_SCRIPT", YZ_FTP_SCRIPT, 0);
    setenv("YANZHOU_SERVICE_BIN", YZ_SERVICE_BIN, 0);
    yz::SetRequestTimeouts(120, 120);

    yz::test::TempFolder work;
    if (Wanted(argc, argv, "upload")) {
        const size_t size = size_t{512} << 20;
        const std::string source = work.Path() + "/upload.bin";
        yz::test::TempFolder root;
        yz::test::LocalFtpServer ftp(root.Path());
        if (!ftp.Running() || !MakeFile(source, size)) {
            std::printf("FTP upload: no server or no file\n");
        } else {
            // Each run creates its file anew: replacing a file of 512 MiB makes the server
            // truncate it first, which would weigh on whichever side comes second. The written
            // pages of the run before reach the disk before the next run starts.
            const auto fresh = [&] {
                std::remove((root.Path() + "/web/ours.bin").c_str());
                std::remove((root.Path() + "/web/by-curl.bin").c_str());
                sync();
            };
            const auto curl = [&] {
                return RunCurl({"-s", "-S", "-T", source, "--user",
                                std::string(yz::test::kFtpUser) + ":" + yz::test::kFtpPassword,
                                ftp.WebAddress("by-curl.bin")});
            };
            struct Variant {
                const char* what;
                int32_t sendBlock;
                bool hash;
            };
            const Variant variants[] = {
                {"FTP upload 512 MiB (SendBlock 20480)", 20480, false},
                {"FTP upload 512 MiB (SendBlock 1 MiB)", 1 << 20, false},
                {"FTP upload 512 MiB (20480, with MD5)", 20480, true},
            };
            for (const Variant& v : variants) {
                Report(v.what, size / kMiB,
                       BestOfTurns(
                           [&] {
                               return Upload(ftp.WebAddress("ours.bin"), source, v.sendBlock,
                                             v.hash);
                           },
                           curl, fresh));
            }
        }
        std::remove(source.c_str());
    }
    if (Wanted(argc, argv, "download")) {
        const size_t size = size_t{512} << 20;
        yz::test::TempFolder data;
        yz::test::LocalService service({"--data", data.Path()});
        if (!service.Running()) {
            std::printf("download: no service\n");
        } else {
            const std::string address = ServiceFile(service, size);
            // Both sides write a new file each run, on a disk done with the run before.
            const auto fresh = [&] {
                std::remove((work.Path() + "/curl.bin").c_str());
                std::remove((work.Path() + "/ours.bin").c_str());
                sync();
            };
            // The download window receives 10240 bytes at a time; curl's tool 102400.
            for (const int32_t block : {10240, 102400}) {
                Report("download 512 MiB, 3 connections (ReceiveBlock " + std::to_string(block) +
                           ")",
                       size / kMiB,
                       BestOfTurns(
                           [&] { return Download(address, work.Path() + "/ours.bin", 3, block); },
                           [&] {
                               return RunCurl(
                                   {"-s", "-S", "-f", "-o", work.Path() + "/curl.bin", address});
                           },
                           fresh));
            }
            std::remove((work.Path() + "/curl.bin").c_str());
            std::remove((work.Path() + "/ours.bin").c_str());
        }
    }
    if (Wanted(argc, argv, "capped")) {
        const size_t size = size_t{24} << 20;
        const int rate = 4 << 20;
        yz::test::TempFolder data;
        yz::test::LocalService service(
            {"--data", data.Path(), "--rate-per-connection", std::to_string(rate)});
        if (!service.Running()) {
            std::printf("capped download: no service\n");
        } else {
            const std::string address = ServiceFile(service, size);
            bool okOne = false;
            bool okOurs = false;
            bool okTheirs = false;
            const double one =
                Seconds([&] { return Download(address, work.Path() + "/one.bin", 1); }, okOne);
            const double three =
                Seconds([&] { return Download(address, work.Path() + "/three.bin", 3); }, okOurs);
            const double curl = Seconds(
                [&] {
                    return RunCurl({"-s", "-S", "-f", "-o", work.Path() + "/curl.bin", address});
                },
                okTheirs);
            std::printf(
                "download 24 MiB, 4 MiB/s per connection: 3 connections %.2f s%s, 1 connection "
                "%.2f s%s, curl %.2f s%s; 1/3 ratio %.2f, curl/3 ratio %.2f\n",
                three, okOurs ? "" : " FAILED", one, okOne ? "" : " FAILED", curl,
                okTheirs ? "" : " FAILED", one / three, curl / three);
        }
    }
    return 0;
}
