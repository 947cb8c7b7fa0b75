// RTF to plain text through the pool of hidden editors: every dialog field,
// list and cache of the program turns its short RTF values into plain text
// this way, a resume's items one after another, each through a loan of the
// pool's editor.
#include "KvEdit98.h"
#include "KvEdit98Host.h"
#include "RTFEngine.h"
#include "RichEditAllocator.h"

#include <afxocc.h>
#include <afxole.h>
#include <afxwin.h>
#include <platform/registry_testing.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a program has when it converts: a user registry (a folder of the
// benchmark's own; the control is found in the build's machine registry
// beside build/bin), OLE with the control container, an application whose
// main window holds the pool's editors, and the default editor host.
class RTFEngineBenchEnvironment {
public:
    RTFEngineBenchEnvironment() {
        dir_ = std::filesystem::temp_directory_path() / ("rtfengine-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        PlatformRegistryReset();
        ok_ = AfxOleInit();
        AfxEnableControlContainer();
        CKvEdit98::SetHost(&CKvEdit98Host::GetHost());
        ok_ = ok_ && main_.CreateEx(0, AfxRegisterWndClass(0), "RTF engine", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480),
                                    nullptr, 0);
        app_.m_pMainWnd = &main_;
    }
    ~RTFEngineBenchEnvironment() {
        CRichEditAllocator::Get().Purge();
        app_.m_pMainWnd = nullptr;
        if (main_.m_hWnd) main_.DestroyWindow();
        AfxOleTerm();
        std::filesystem::remove_all(dir_);
    }
    RTFEngineBenchEnvironment(const RTFEngineBenchEnvironment&) = delete;
    RTFEngineBenchEnvironment& operator=(const RTFEngineBenchEnvironment&) = delete;

    bool ok() const { return ok_; }

private:
    CWinApp app_{"RTF engine benchmark"};
    CWnd main_;
    std::filesystem::path dir_;
    bool ok_ = false;
};

// Made once, on the benchmarks' thread, and taken down when that thread
// ends, before the window layer lets go of the thread's message queue (a
// static object would go after it).
bool StartRTFEngine() {
    static thread_local RTFEngineBenchEnvironment environment;
    return environment.ok() && CRTFEngine::RTFToASCII("{\\rtf1\\ansi ready\\par}") == "ready\r\n";
}

// A resume's items: a line or two of RTF each in the control's dialect, a
// job title in bold, an employer in italics, a bullet or a right tab with
// the years here and there.
std::vector<CString> ResumeItems(int count) {
    static const char* const titles[] = {"Logistics Coordinator", "Warehouse Planner", "Regional Operations Lead",
                                         "Inventory Analyst", "Transport Manager"};
    static const char* const employers[] = {"Northline Freight", "Harbour Supply Co.", "Meridian Distribution",
                                            "Alder & Finch"};
    static const char* const duties[] = {
        "Planned weekly routes for 40 drivers and cut empty miles by a fifth.",
        "Ran the monthly stock count and kept shrinkage under half a percent.",
        "Trained new staff on the scanning system.",
        "Negotiated carrier rates with six regional partners, saving 120,000 dollars a year.",
    };
    std::vector<CString> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        CString rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
        switch (i % 4) {
            case 0:  // a job line: title, employer, years at a tab
                rtf.AppendFormat("\\b %s\\b0 , \\i %s\\i0\\tab %d - %d\\par}", titles[i % 5], employers[i % 4],
                                 1998 + i % 20, 2000 + i % 20);
                break;
            case 1:  // a bulleted duty
                rtf.AppendFormat("\\bullet\\tab %s\\par}", duties[i % 4]);
                break;
            case 2:  // a duty on two lines
                rtf.AppendFormat("%s\\line %s\\par}", duties[i % 4], duties[(i + 1) % 4]);
                break;
            default:  // a heading
                rtf.AppendFormat("\\b\\fs24 %s\\b0\\fs22\\par}", i % 8 == 3 ? "Experience" : "Skills and Training");
                break;
        }
        items.push_back(rtf);
    }
    return items;
}

void BM_RTFEngine_ResumeItemsToPlainText(benchmark::State& state) {
    if (!StartRTFEngine()) {
        state.SkipWithError("the rich-text control could not be made");
        return;
    }
    const std::vector<CString> items = ResumeItems(static_cast<int>(state.range(0)));
    size_t characters = 0;
    for (auto _ : state) {
        for (const CString& rtf : items) {
            const CString text = CRTFEngine::RTFToASCII(rtf);
            characters += static_cast<size_t>(text.GetLength());
            benchmark::DoNotOptimize(text.GetString());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["chars/item"] =
        static_cast<double>(characters) / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_RTFEngine_ResumeItemsToPlainText)->Arg(1000)->Unit(benchmark::kMillisecond);

// One loan and its return, without a conversion: the part of every
// conversion that the pool adds.
void BM_RTFEngine_Loan(benchmark::State& state) {
    if (!StartRTFEngine()) {
        state.SkipWithError("the rich-text control could not be made");
        return;
    }
    for (auto _ : state) {
        CRTFEngine engine;
        benchmark::DoNotOptimize(&engine.Get());
    }
}
BENCHMARK(BM_RTFEngine_Loan)->Unit(benchmark::kMicrosecond);

}  // namespace
