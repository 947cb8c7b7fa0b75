// Font-table lookups of the rich-text engine: every format change and every
// piece of typed or read text looks its format up with FindOrAddFont, so a
// lookup of a record the table already holds must stay a hash probe.
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/EngineState.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A document measuring on a memory device context and a table of 50
// formats: five faces, five sizes, plain and bold.
struct QuilletFontBenchTable {
    HDC dc = nullptr;
    TEXT* doc = nullptr;
    std::vector<FONTREC> stored;     // the records as the table holds them
    std::vector<FONTREC> requested;  // the same formats as a document asks for them

    QuilletFontBenchTable() {
        dc = CreateCompatibleDC(nullptr);
        doc = new TEXT();
        TEXT::Init(doc, 11520, 70);
        doc->fontTable = &g_fontTable;
        doc->screenDC = dc;
        CreateDefaultFontRecord(doc);
        const char* faces[] = {"Arial", "Times New Roman", "Courier New", "Verdana", "Georgia"};
        const int32_t heights[] = {-160, -180, -199, -240, -280};
        for (const char* face : faces) {
            for (int32_t height : heights) {
                for (int32_t bold : {0, 1}) {
                    FONTREC rec{};
                    std::strncpy(rec.face, face, kFaceSize - 1);
                    rec.height = height;
                    rec.bold = bold;
                    rec.charset = DEFAULT_CHARSET;
                    ComputeDeviceRequest(doc, &rec);
                    requested.push_back(rec);
                    int32_t index = FindOrAddFont(doc, &rec, -1, -1);
                    stored.push_back(g_fontTable.records[index]);
                }
            }
        }
    }
};

QuilletFontBenchTable& BenchTable() {
    static QuilletFontBenchTable* table = new QuilletFontBenchTable;
    return *table;
}

// Lookups of records the table holds, cycling through the 50 formats.
void BM_FindOrAddFontExisting(benchmark::State& state) {
    QuilletFontBenchTable& t = BenchTable();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindOrAddFont(t.doc, &t.stored[i], -1, -1));
        if (++i == t.stored.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindOrAddFontExisting);

// The current format of new text after a format change: the device request
// computed again, then the lookup.
void BM_CurrentFormatLookup(benchmark::State& state) {
    QuilletFontBenchTable& t = BenchTable();
    size_t i = 0;
    for (auto _ : state) {
        t.doc->pending = t.stored[i];
        t.doc->cachedFontIndex = -1;
        benchmark::DoNotOptimize(GetCurrentFontIndex(t.doc));
        if (++i == t.stored.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurrentFormatLookup);

// The same formats asked for with the default character set, which the
// device answers with a character set of its own.
void BM_FindOrAddFontAsRequested(benchmark::State& state) {
    QuilletFontBenchTable& t = BenchTable();
    size_t i = 0;
    for (auto _ : state) {
        FONTREC rec = t.requested[i];
        benchmark::DoNotOptimize(FindOrAddFont(t.doc, &rec, -1, -1));
        if (++i == t.requested.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindOrAddFontAsRequested);

}  // namespace
