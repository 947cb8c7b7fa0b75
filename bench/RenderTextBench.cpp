// The fixed-width renderer writing a two-page resume's text as the
// program's plain-text export does it: paragraph by paragraph under a
// 60-column ruler, left-aligned and justified.
#include "RenderText.h"

#include <platform/test_paths.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The resume's paragraphs, each with its line end.
const std::vector<std::string>& ResumeParagraphs() {
    static const std::vector<std::string> paragraphs = [] {
        std::istringstream in(platform::testing::ReadBuildFile("KVLEX100_BENCH_RESUME"));
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) out.push_back(line + "\n");
        return out;
    }();
    return paragraphs;
}

void BM_RenderResume(benchmark::State& state) {
    const auto just = static_cast<CRuler::EJust>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        {
            CRenderText render(out);
            render.GetRuler().SetDefaultRuler(just, 0, 0, 0, 60);
            for (const std::string& paragraph : ResumeParagraphs()) {
                render.DefaultRuler();
                render.AddText(paragraph);
            }
        }
        bytes += out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RenderResume)->Arg(CRuler::left)->Arg(CRuler::justified);

}  // namespace
