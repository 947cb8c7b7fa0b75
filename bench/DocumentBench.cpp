// The document file: a two-page resume (name block, objective, summary,
// three jobs with bullets, two schools, references; made with docgen from
// its source) read from its file, saved to a file, and the whole-document
// undo step that every edit takes.
#include <DocSession.h>
#include <DocSource.h>
#include <platform/test_paths.h>

#include <afxwin.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "document/Section.h"
#include "document/VtDoc.h"

namespace {

// Made once, on the benchmarks' thread, and taken down when that thread
// ends, before the window layer lets go of its message queue.
struct DocumentBenchEnvironment {
    DocumentBenchEnvironment() {
        if (!session.ok()) return;
        std::ifstream in(platform::testing::BuildPath("CVDESK_BENCH_RESUME_SOURCE"), std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            bytes = docgen::Compile(source);
        } catch (const std::exception&) {
            return;
        }
        file = std::filesystem::temp_directory_path() / ("document-bench-" + std::to_string(::getpid()) + ".rsm");
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        ok = out.good();
    }
    ~DocumentBenchEnvironment() {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    docgen::DocSession session;
    docgen::Bytes bytes;
    std::filesystem::path file;
    bool ok = false;
};

DocumentBenchEnvironment* Environment() {
    static thread_local DocumentBenchEnvironment environment;
    return environment.ok ? &environment : nullptr;
}

// Reads the file into the document as the open step does: a file, an
// archive on it, the document's serialise routine.
void ReadFile(CVtDoc& doc, const std::filesystem::path& path) {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
}

void SaveFile(CVtDoc& doc, const std::filesystem::path& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
    file.Close();
}

void BM_Document_ReadTwoPageResume(benchmark::State& state) {
    DocumentBenchEnvironment* env = Environment();
    if (!env) {
        state.SkipWithError("the document model does not start");
        return;
    }
    for (auto _ : state) {
        CResumeDoc doc;
        ReadFile(doc, env->file);
        benchmark::DoNotOptimize(doc.GetSectionList().GetCount());
    }
    state.counters["bytes"] = (double)env->bytes.size();
}
BENCHMARK(BM_Document_ReadTwoPageResume)->Unit(benchmark::kMillisecond);

void BM_Document_SaveTwoPageResume(benchmark::State& state) {
    DocumentBenchEnvironment* env = Environment();
    if (!env) {
        state.SkipWithError("the document model does not start");
        return;
    }
    CResumeDoc doc;
    ReadFile(doc, env->file);
    const std::filesystem::path target = env->file.string() + ".saved";
    for (auto _ : state) SaveFile(doc, target);
    std::error_code ec;
    std::filesystem::remove(target, ec);
}
BENCHMARK(BM_Document_SaveTwoPageResume)->Unit(benchmark::kMillisecond);

// The first save of a document just opened, whose items have not yet been
// asked about their bullets.  (The reading is not timed.)
void BM_Document_FirstSaveAfterOpening(benchmark::State& state) {
    DocumentBenchEnvironment* env = Environment();
    if (!env) {
        state.SkipWithError("the document model does not start");
        return;
    }
    const std::filesystem::path target = env->file.string() + ".first";
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CResumeDoc>();
        ReadFile(*doc, env->file);
        state.ResumeTiming();
        SaveFile(*doc, target);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove(target, ec);
}
BENCHMARK(BM_Document_FirstSaveAfterOpening)->Unit(benchmark::kMillisecond);

// The step an edit takes: the whole document into a snapshot.  The
// recorder keeps six steps and drops the oldest, as in editing.
void BM_Document_WholeDocumentUndoStep(benchmark::State& state) {
    DocumentBenchEnvironment* env = Environment();
    if (!env) {
        state.SkipWithError("the document model does not start");
        return;
    }
    CResumeDoc doc;
    ReadFile(doc, env->file);
    for (auto _ : state) doc.SaveUndoState();
    benchmark::DoNotOptimize(doc.GetUndoDoc().GetStepCount());
}
BENCHMARK(BM_Document_WholeDocumentUndoStep)->Unit(benchmark::kMillisecond);

// The step after an edit of a job's bulleted description: the edited item
// is looked at afresh, the others as they were.  (The edit itself is not
// timed.)
void BM_Document_UndoStepAfterAnEdit(benchmark::State& state) {
    DocumentBenchEnvironment* env = Environment();
    if (!env) {
        state.SkipWithError("the document model does not start");
        return;
    }
    CResumeDoc doc;
    ReadFile(doc, env->file);
    CSection* pJobs = doc.GetSectionList().FindByType(CSectionBase::ST_EXPERIENCE);
    CSubSection* pJob = pJobs ? pJobs->GetFirstSubSection() : nullptr;
    if (!pJob) {
        state.SkipWithError("the resume has no job");
        return;
    }
    const int field = pJobs->GetBulletFieldIndex();
    const CString texts[2] = {pJob->GetFieldText(field), pJob->GetFieldText(field) + " "};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pJob->SetFieldText(field, texts[turn ^= 1]);
        state.ResumeTiming();
        doc.SaveUndoState();
    }
}
BENCHMARK(BM_Document_UndoStepAfterAnEdit)->Unit(benchmark::kMillisecond);

}  // namespace
