// Text measuring on the layout reference device (1440 units per inch, as the
// document's twips) and on a screen (96 dpi): the extent of a resume-sized
// paragraph, the call the layout makes for every line it breaks.
#include <platform/gdi/FontMapper.h>
#include <platform/gdi/FontInstance.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

using namespace platform::gdi;

namespace {

const std::string kParagraph =
    "Led a team of six analysts through the migration of the regional sales reporting to a single "
    "warehouse, cutting the monthly close from nine days to four and saving an estimated 1,200 hours a "
    "year; trained new hires, wrote the playbook and presented results to the leadership group.";

LOGFONTA Font(const char* face, LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

void BM_TextExtent(benchmark::State& state, const char* face, LONG height, int dpi) {
    auto font = GetFontInstance(Font(face, height), dpi, dpi);
    for (auto _ : state) benchmark::DoNotOptimize(font->TextExtentA(kParagraph));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kParagraph.size()));
}

// Every prefix of the paragraph, as a line breaker probing for the break.
void BM_TextExtentPrefixes(benchmark::State& state) {
    auto font = GetFontInstance(Font("Times New Roman", -240), 1440, 1440);
    for (auto _ : state)
        for (size_t n = 1; n <= kParagraph.size(); n += 8)
            benchmark::DoNotOptimize(font->TextExtentA(std::string_view(kParagraph).substr(0, n)));
}

}  // namespace

BENCHMARK_CAPTURE(BM_TextExtent, arial_twips, "Arial", -200, 1440);
BENCHMARK_CAPTURE(BM_TextExtent, times_twips, "Times New Roman", -240, 1440);
BENCHMARK_CAPTURE(BM_TextExtent, arial_screen, "Arial", -13, 96);
BENCHMARK(BM_TextExtentPrefixes);
