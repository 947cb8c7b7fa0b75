// Layout and typing in the rich-text engine: a resume page is laid out from
// scratch whenever the program renders a document, and every keystroke in a
// rich-text field re-lays the paragraph typed into.
#include "layout/Chunks.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// A document of about twenty pages laid out against the "Print to PDF"
// printer: 290 paragraphs of three to five sentences in two faces.
class QuilletBenchDocument {
public:
    QuilletBenchDocument() {
        reference_ = CreateICA(nullptr, "Print to PDF", nullptr, nullptr);
        display_ = CreateCompatibleDC(nullptr);
        SetMap(reference_, 1, 1);
        SetMap(display_, 1, 1);
        FreeFontRecords(&g_fontTable);
        doc_ = new TEXT();
        TEXT::Init(doc_, 9360 + kTextXOffset, 70);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = display_;
        doc_->refDC = reference_;
        doc_->pageHeight = 12960;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        CreateDefaultFontRecord(doc_);
        doc_->cachedFontIndex = 0;
        const char* sentences[] = {
            "Led a team of seven engineers delivering the billing platform on time and under budget. ",
            "Reduced release time from two weeks to two days by automating the build and test pipeline. ",
            "Mentored junior developers, wrote the coding guidelines and reviewed every change. ",
            "Negotiated supplier contracts and kept customer satisfaction above ninety-five percent. ",
        };
        TEXTCTX ctx(doc_);
        ctx.SplitParagraph(0, 0);
        for (int32_t p = 0; p < kParagraphs; ++p) {
            if (p > 0) ctx.SplitParagraph(p - 1, ParAt(doc_, p - 1)->charCount);
            std::string text;
            for (int s = 0; s < 3 + p % 3; ++s) text += sentences[(p + s) % 4];
            Cursor(p, 0);
            ctx.InsertString(text.c_str(), 15, 0, nullptr, 0);
        }
        doc_->undo.Clear();
        RecalcParPositions(doc_, 0, 0);
    }
    ~QuilletBenchDocument() {
        FreeText(doc_);
        doc_->DeletingDtor(1);
        ResetMeasuringFonts();
        FreeFontRecords(&g_fontTable);
        DeleteDC(display_);
        DeleteDC(reference_);
    }

    void Cursor(int32_t p, int32_t c) { doc_->cursor = doc_->selStart = doc_->selEnd = doc_->anchor = TEXTPOS{p, c, nullptr}; }
    TEXT* doc() { return doc_; }
    int32_t Pages() const { return doc_->pageList.count; }

    static constexpr int32_t kParagraphs = 290;

private:
    HDC reference_ = nullptr;
    HDC display_ = nullptr;
    TEXT* doc_ = nullptr;
};

// Every paragraph's chunks and lines thrown away and built again, then the
// paragraphs placed and the pages broken.
void BM_QuilletLayoutTwentyPages(benchmark::State& state) {
    QuilletBenchDocument d;
    TEXT* doc = d.doc();
    for (auto _ : state) {
        TEXTCTX ctx(doc);
        for (int32_t p = 0; p < doc->parCount; ++p) {
            PARITER it{doc, p, ParAt(doc, p)};
            DiscardParLayout(doc, &it);
        }
        for (int32_t p = 0; p < doc->parCount; ++p) {
            PARITER it{doc, p, ParAt(doc, p)};
            ctx.EnsureLayout(&it);
        }
        RecalcParPositions(doc, 0, 0);
        benchmark::DoNotOptimize(doc->docHeight);
    }
    state.counters["pages"] = d.Pages();
    state.SetItemsProcessed(state.iterations() * doc->parCount);
}
BENCHMARK(BM_QuilletLayoutTwentyPages)->Unit(benchmark::kMillisecond);

// 10,000 characters typed one at a time in the middle of the document, as
// the keyboard handler types them: each character inserted at the cursor,
// recorded for undo inside a group, and the paragraph re-laid.
void BM_QuilletTypeTenThousandCharacters(benchmark::State& state) {
    const char* words = "managed projects across three countries with a budget of two million ";
    const size_t wordsLength = std::strlen(words);
    for (auto _ : state) {
        state.PauseTiming();
        QuilletBenchDocument* d = new QuilletBenchDocument;
        TEXT* doc = d->doc();
        // A new paragraph in the middle, typed into from its start.
        const int32_t p = QuilletBenchDocument::kParagraphs / 2;
        {
            TEXTCTX split(doc);
            split.SplitParagraph(p, ParAt(doc, p)->charCount);
        }
        d->Cursor(p + 1, 0);
        state.ResumeTiming();
        char one[2] = {0, 0};
        for (int i = 0; i < 10000; ++i) {
            TEXTCTX ctx(doc);
            one[0] = words[i % wordsLength];
            doc->undo.BeginGroup();
            ctx.InsertString(one, 15, 0, nullptr, 1);
            doc->undo.RecordTypedText(&ctx, one);
            doc->undo.EndGroup();
            // The paragraph is capped at 30,000 characters; 10,000 stay well inside.
        }
        state.PauseTiming();
        state.counters["typed"] = ParAt(doc, p + 1)->charCount;
        state.counters["lines"] = ParAt(doc, p + 1)->lines.count;
        delete d;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_QuilletTypeTenThousandCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
