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
    for (auto _ : state) {
        CFile file(target.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
        file.Close();
    }
    std::error_code ec;
    std::filesystem::remove(target, ec);
}
BENCHMARK(BM_Document_SaveTwoPageResume)->Unit(benchmark::kMillisecond);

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

}  // namespace
