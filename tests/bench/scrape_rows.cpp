// How fast folder and file rows come out of large pages, and how long a page built to make a
// backtracking matcher crawl (row starts that never end) takes. Rows per second are printed as
// rows_per_second, the time of one pass over a hostile page in the Time column.
#include <benchmark/benchmark.h>

#include <string>

#include "browser/file_rows.h"
#include "browser/folder_rows.h"
#include "net/encoding.h"

namespace {

// Builds a page of `rows` folder rows with ids 1 to `rows`, so that a correct extraction returns
// exactly `rows` entries; the heading and row texts are GBK, as the scraper meets them.
std::string FolderPage(int rows) {
    std::string page = "<html><body><h3>" + yz::Gbk("我的文件夹") + "</h3>\n";
    for (int k = 0; k < rows; ++k) {
        const std::string id = std::to_string(k + 1);
        page +=
            "<div  style=\"height:35px;\"><div style=\"float:left;margin-left: 10px;\">"
            "<a href=\"/wdwj.php?pid=1001&ml=" +
            id + "\" target=\"_blank\"><img src=\"/img/folder.gif\" alt=\"\" />" +
            yz::Gbk("文件夹") + id + "&nbsp;</a></div><div style=\"float:right;\" id=\"x" + id +
            "\"><a href=\"/sc/index1.php?zh=k&ml=" + id + "\">" + yz::Gbk("上传") +
            "</a></div></div>\n";
    }
    return page + "</body></html>\n";
}

// Each file row carries a link by id, then a size, an upload date and a download count; the
// closing paragraph gives PageCount a page total to read.
std::string FilePage(int rows) {
    std::string page = "<html><body><h3>" + yz::Gbk("我的文件") + "</h3>\n";
    for (int k = 0; k < rows; ++k) {
        const std::string id = std::to_string(k + 1);
        page += "<div style=\"float:left;\"><a href=\"/ym.php?pid=" + id +
                "\" target=\"_blank\" style=\"margin-left:5px;\">" + yz::Gbk("文件") + id +
                ".zip&nbsp;</a></div><div style=\"float:right;\">" + yz::Gbk("大小：") +
                "1.00KB&nbsp;&nbsp;" + yz::Gbk("上传于") + "2026-12-01&nbsp;" +
                yz::Gbk("下载量：") + "3</div>\n";
    }
    return page + "<p>" + yz::Gbk("总共有") + "9" + yz::Gbk("页") + "</p></body></html>\n";
}

// Rows taken out per second of run time, as its own column.
void CountRows(benchmark::State& state, int rowsPerPass) {
    // kIsIterationInvariantRate multiplies the value by the iteration count and divides by run
    // time: 1000 rows over 50 iterations in 2 s gives 25000 rows_per_second.
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rowsPerPass), benchmark::Counter::kIsIterationInvariantRate);
}

void FolderRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string page = FolderPage(rows);
    for (auto _ : state) {
        auto found = yz::ExtractFolderRows(page, yz::kFolderRowPattern);
        // A count that differs from `rows` means rows were missed or doubled, so the run is
        // reported as an error rather than timed as valid.
        if (static_cast<int>(found.size()) != rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(found);
    }
    CountRows(state, rows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
// The two sizes differ tenfold, so a tenfold time with an unchanged rows_per_second shows linear
// growth.
BENCHMARK(FolderRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void FileRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string page = FilePage(rows);
    // The pattern is built once, outside the loop, so only extraction is timed.
    const std::string pattern = yz::DefaultFileRowPattern();
    for (auto _ : state) {
        auto found = yz::ExtractFileRows(page, pattern);
        if (static_cast<int>(found.size()) != rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(found);
        // PageCount runs in every iteration too, so FileRows times rows and page count together.
        benchmark::DoNotOptimize(yz::PageCount(page));
    }
    CountRows(state, rows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(FileRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Row starts with no row end: every start would scan to the end of the page again.
void HostileFolderPage(benchmark::State& state) {
    std::string page = "<html><body>";
    for (int k = 0; k < state.range(0); ++k) {
        // Every piece opens a row and a link that nothing closes, so the page holds
        // `state.range(0)` starts and no complete row.
        page += "<div  style=\"height:35px;\"><a href=\"/wdwj.php?pid=1&ml=1\" target=\"_blank\">";
    }
    for (auto _ : state) {
        auto found = yz::ExtractFolderRows(page, yz::kFolderRowPattern);
        // Any row found here counts as an error, since no complete row exists in the page.
        if (!found.empty()) state.SkipWithError("a hostile page gave rows");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
// Equal bytes_per_second at 5000 and 50000 starts means each start is not rescanned to the page
// end.
BENCHMARK(HostileFolderPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void HostileFilePage(benchmark::State& state) {
    std::string page = "<html><body>";
    // Each piece opens a left float with no closing div and no right float, so no file row can
    // complete.
    for (int k = 0; k < state.range(0); ++k) page += "<div style=\"float:left;\">&nbsp;a&nbsp";
    const std::string pattern = yz::DefaultFileRowPattern();
    for (auto _ : state) {
        auto found = yz::ExtractFileRows(page, pattern);
        if (!found.empty()) state.SkipWithError("a hostile page gave rows");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(HostileFilePage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
