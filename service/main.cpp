// yanzhou-service [--host H] [--port P] [--version-file-text T] [--data DIR]
//                 [--rate-per-connection BYTES] [--no-ranges]
// Binds, prints "listening on H:PORT" once to stdout, then logs to stderr only. SIGTERM, SIGINT
// or the end of the parent process stop it.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "service/service.h"

namespace {

bool ParseArgs(int argc, char** argv, yz::service::Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-ranges") {
            options.noRanges = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--port") {
            options.port = std::atoi(value);
        } else if (arg == "--version-file-text") {
            options.versionFileText = value;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--rate-per-connection") {
            options.ratePerConnection = std::atoll(value);
            if (options.ratePerConnection < 0) return false;
        } else {
            return false;
        }
    }
    return options.port >= 0 && options.port <= 65535;
}

// Removes the temporary data folder on every way out of main.
struct TemporaryDataDir {
    std::string path;
    ~TemporaryDataDir() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};

// The data folder with its two sub-folders; a temporary one when none was given. Answers the
// folder to remove at the end (the temporary one only), or nullopt when it cannot be made.
std::optional<std::string> PrepareDataDir(yz::service::Options& options) {
    std::string madeHere;
    if (options.dataDir.empty()) {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "yanzhou-service-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return std::nullopt;
        options.dataDir = madeHere = pattern;
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir + "/web", error);
    std::filesystem::create_directories(options.dataDir + "/store", error);
    if (!std::filesystem::is_directory(options.dataDir + "/store")) return std::nullopt;
    options.dataDir = std::filesystem::absolute(options.dataDir, error).string();
    if (!madeHere.empty()) madeHere = options.dataDir;
    return madeHere;
}

}  // namespace

int main(int argc, char** argv) {
    const pid_t parent = getppid();
    yz::service::Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: yanzhou-service [--host H] [--port P] [--version-file-text T] "
                     "[--data DIR] [--rate-per-connection BYTES] [--no-ranges]\n");
        return 2;
    }
    const auto removeAtEnd = PrepareDataDir(options);
    if (!removeAtEnd) {
        std::fprintf(stderr, "yanzhou-service: cannot prepare the data folder %s\n",
                     options.dataDir.c_str());
        return 1;
    }
    const TemporaryDataDir temporary{*removeAtEnd};

    // The reader of stdout may go away after the first line.
    signal(SIGPIPE, SIG_IGN);
    // Blocked here, before any thread starts, so that only the waiter below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    // Embedded browsers keep idle connections open: enough workers that they never hold up the
    // client's own requests, and a short keep-alive, because a stop waits for open connections.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_keep_alive_timeout(1);
    yz::service::Service service(options);
    service.Install(server);

    const int port = options.port == 0
                         ? server.bind_to_any_port(options.host)
                         : (server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "yanzhou-service: cannot bind %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    // Nothing may reach stdout again.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }

    // Stops on a signal, and also when the process that started it is gone: a test that crashes
    // must not leave a service behind that holds its output pipe open.
    std::atomic<bool> listenEnded{false};
    std::thread stopper([&server, &listenEnded, stopSignals, parent] {
        const timespec tick{0, 200'000'000};
        while (!listenEnded) {
            if (sigtimedwait(&stopSignals, nullptr, &tick) > 0 || getppid() != parent) break;
        }
        // A stop that comes before the server has started listening does nothing, so it is
        // repeated until the listening has really ended.
        while (!listenEnded) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    server.listen_after_bind();
    listenEnded = true;
    stopper.join();
    std::fprintf(stderr, "yanzhou-service: stopped\n");
    return 0;
}
