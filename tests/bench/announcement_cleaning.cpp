// How long cleaning the announcement list takes: ordinary pages of 10 kB and 1 MB (and 4 MB, to
// see the growth), and hostile pages of 1 MB and 4 MB made of openings that never close
// ("<!--", "<script", "<style", "<", "&"), with a real script block at the end. The engine's
// own replacement of the six patterns runs beside on the ordinary pages for comparison.
// bytes_per_second staying flat across sizes means the time grows linearly.
#include <benchmark/benchmark.h>

#include <boost/regex.hpp>
#include <exception>
#include <string>

#include "account/announcement_cleaning.h"
#include "net/encoding.h"

namespace {

std::string OrdinaryPage(size_t bytes) {
    const std::string item = yz::Gbk(
        "<li>2024-05-20&nbsp;&#12304;活动&#12305;分享文件即可获得现金回报 &amp; 详情见帮助。</li>\n"
        "<!-- 公告 -->\n<script type=\"text/javascript\">\nvar shown = 0;\n</script>\n"
        "<style type=\"text/css\">\n.gg li { color: #333; }\n</style>\n旧版客户端（版本 < 2.0）\n");
    std::string page;
    while (page.size() < bytes) page += item;
    return page;
}

std::string HostilePage(size_t bytes) {
    const std::string openings = "<!--<script<style&<script type=x><";
    std::string page;
    while (page.size() < bytes) page += openings;
    return page + "<script>\nsecret();\n</script>" + yz::Gbk("公告");
}

void CleanDirect(benchmark::State& state, const std::string& page) {
    for (auto _ : state) benchmark::DoNotOptimize(yz::CleanAnnouncementText(page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

void CleanWithEngine(benchmark::State& state, const std::string& page) {
    for (auto _ : state) {
        std::string text = page;
        for (const char* pattern : yz::kAnnouncementPatterns) {
            try {
                text = boost::regex_replace(text, boost::regex(pattern, boost::regex::perl), "");
            } catch (const std::exception&) {
                state.SetLabel("engine gave up");
            }
        }
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

void BM_Ordinary(benchmark::State& state) {
    CleanDirect(state, OrdinaryPage(static_cast<size_t>(state.range(0))));
}
void BM_OrdinaryEngine(benchmark::State& state) {
    CleanWithEngine(state, OrdinaryPage(static_cast<size_t>(state.range(0))));
}
void BM_Hostile(benchmark::State& state) {
    CleanDirect(state, HostilePage(static_cast<size_t>(state.range(0))));
}

BENCHMARK(BM_Ordinary)->Arg(10 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryEngine)->Arg(10 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hostile)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
