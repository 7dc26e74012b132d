// yanzhou-downloader: downloads one file of the service, named by the id in the program's own
// file name ("_123_.exe"), and confirms it by the file's MD5.
//
// Test-only: with YANZHOU_DOWNLOADER_TEST_LOG set to a file, the program presses "开始下载"
// itself once the page is shown, answers No to the closing question without showing it, and
// appends each step to that file as a line: the step, its fields, then the monotonic clock in
// ms, the peak resident memory in kB and the bytes read for digests so far, tab-separated.
#include <time.h>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/config.h"
#include "downloader/downloader_window.h"
#include "downloader/file_digest.h"
#include "downloader/window_hooks.h"
#include "net/web_request.h"

namespace {

std::string PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::to_string(std::atol(line.c_str() + 6));
    }
    return "0";
}

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), translations)) {
        QApplication::installTranslator(&qtTranslator);
    }
    yz::InstallDownloaderHooks();
    yz::SetConfig(yz::Config::FromEnvironment());

    const std::string programName =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    yz::DownloaderWindow::Seams seams;
    yz::DownloaderWindow* window = nullptr;
    if (const char* log = std::getenv("YANZHOU_DOWNLOADER_TEST_LOG"); log && *log) {
        const std::string logPath = log;
        seams.trace = [logPath](const std::string& line) {
            std::ofstream out(logPath, std::ios::app);
            out << line << '\t' << MonotonicMs() << '\t' << PeakMemoryKb() << '\t'
                << yz::BytesReadForDigests() << '\n';
        };
        seams.askOpenFile = [] { return false; };
        seams.afterLoad = [&window] {
            if (window) window->StartFileDownload();
        };
    }
    int code = 0;
    {
        yz::DownloaderWindow downloaderWindow(programName, std::move(seams));
        window = &downloaderWindow;
        downloaderWindow.show();
        code = QApplication::exec();
        // The page read may still wait for an answer; nothing needs it any more.
        yz::AbandonRequests();
    }
    return code;
}
