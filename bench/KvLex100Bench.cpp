// Spelling as the program uses it: every word of a two-page resume is
// checked when the resume is opened or checked by hand, and a misspelled
// word's suggestions are asked for each time the user opens its menu.
#include "SpellChecker.h"
#include "Thesaurus.h"

#include <platform/test_paths.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The resume's text, in Windows-1252.
const std::string& ResumeText() {
    // Read on the first call and kept until the process ends, so the passes of the timed loop
    // reuse one copy and the pointer given to the word iterator stays valid.
    static const std::string text = platform::testing::ReadBuildFile("KVLEX100_BENCH_RESUME");
    return text;
}

// The spell checker over the installed lexicons in American English, with a
// user dictionary of its own.
bool StartSpelling() {
    // The lambda runs once per process, and both benchmarks share its result. A failed start is
    // remembered too: later calls return false without trying again.
    static const bool started = [] {
        const std::filesystem::path dict = std::filesystem::temp_directory_path() / "kvlex100-bench-dict.u";
        // A dictionary left by an earlier run could change which words count as misspelled, so it
        // goes before Initialize is given the path. A file that isn't there is no error here.
        std::filesystem::remove(dict);
        CSpellChecker::CONFIG config;
        config.strMainLexPath = platform::testing::BuildPath("KVLEX100_BENCH_DATA", "/lex").c_str();
        config.strUserDictPath = dict.string().c_str();
        // The benchmarks call Get again for themselves and rely on the language and paths set
        // here, so StartSpelling has to come first.
        CSpellChecker& speller = CSpellChecker::Get();
        if (!speller.Initialize(config))
            return false;
        try {
            speller.SetLanguage("am");
        } catch (CException* e) {
            // MFC exceptions are caught by pointer, and the handler that ends one must release it
            // with Delete.
            e->Delete();
            return false;
        }
        // Returning without an exception is not taken as proof: the start counts as good only if
        // the checker reports the language asked for.
        return speller.GetLanguage(NULL) == "am";
    }();
    return started;
}

// One iteration is a pass over the whole text, so the time reported is per resume, not per word.
void BM_CheckResumeWords(benchmark::State& state) {
    if (!StartSpelling() || ResumeText().empty()) {
        state.SkipWithError("no American English lexicons or no resume text");
        return;
    }
    CSpellChecker& speller = CSpellChecker::Get();
    int64_t words = 0;
    int64_t misspelled = 0;
    for (auto _ : state) {
        // Reset on each pass, so that after the loop the counters describe a single pass rather
        // than a sum that grows with the iteration count.
        words = misspelled = 0;
        CWordIterator it(ResumeText().c_str(), 0);
        CString word;
        int start = 0;
        while (it.GetNextWord(&word, &start)) {
            ++words;
            if (speller.CheckWord(word) != 0)
                ++misspelled;
        }
        benchmark::DoNotOptimize(misspelled);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["misspelled"] = static_cast<double>(misspelled);
    // Here the total is wanted, so the words of one pass are multiplied by the passes, and kIsRate
    // divides by the measured time: 800 words over 50 passes in 2 seconds gives 20,000 words/s.
    state.counters["words/s"] = benchmark::Counter(static_cast<double>(words) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckResumeWords)->Unit(benchmark::kMillisecond);

// Misspellings of the kind resumes hold.
const char* const kMisspelled[] = {
    "recieve",     "managment",   "improvment",  "recomendations", "oportunity",  "comunication", "succesful",
    "acheivement", "responsable", "experiance",  "developement",   "enviroment",  "sucessfully",  "profesional",
    "adress",      "begining",    "beleive",     "calender",       "collegue",    "commited",     "concious",
    "definately",  "dilemna",     "embarass",    "existance",      "foward",      "goverment",    "gaurd",
    "harrass",     "independant", "knowlege",    "liason",         "maintainance", "neccessary",  "noticable",
    "occured",     "occurence",   "persistant",  "posession",      "prefered",    "publically",   "reccomend",
    "refered",     "relevent",    "religous",    "seperate",       "supercede",   "tommorow",     "truely",
    "untill",      "wierd",       "accomodate",  "acknowlege",     "agressive",   "anually",      "apparant",
    "arguement",   "assistence",  "buisness",    "catagory",       "cemetary",    "changable",    "collaberate",
    "comittee",    "competant",   "concensus",   "critisism",      "dependant",   "desicion",     "dissapoint",
    "efficency",   "equiptment",  "excellant",   "familar",        "finacial",    "fullfill",     "garantee",
    "grammer",     "guidence",    "hierachy",    "immediatly",     "incidently",  "inteligence",  "judgement",
    "languege",    "leadershp",   "lisence",     "logisitics",     "negociate",   "organisaton",  "perfomance",
    "personel",    "planing",     "posible",     "procedurs",      "quanity",     "recuiter",     "schedual",
    "strenght",    "technicial",
};

void BM_SuggestForMisspelledWords(benchmark::State& state) {
    if (!StartSpelling()) {
        state.SkipWithError("no American English lexicons");
        return;
    }
    CSpellChecker& speller = CSpellChecker::Get();
    int64_t suggestions = 0;
    for (auto _ : state) {
        // As with the word counts, only the last pass is reported.
        suggestions = 0;
        CStringList list;
        for (const char* word : kMisspelled) {
            speller.Suggest(word, list, CSpellChecker::DEFAULT_SUGGEST_DEPTH, CSpellChecker::DEFAULT_SUGGESTIONS_NEEDED);
            // One list serves all the words of a pass and is counted after each, so the total
            // relies on Suggest starting the list afresh.
            suggestions += list.GetCount();
        }
        benchmark::DoNotOptimize(suggestions);
    }
    state.counters["words"] = static_cast<double>(std::size(kMisspelled));
    state.counters["suggestions"] = static_cast<double>(suggestions);
}
// The time covers the whole list; divide it by the "words" counter for the cost of one menu, so 50
// ms over 100 words would be 0.5 ms.
BENCHMARK(BM_SuggestForMisspelledWords)->Unit(benchmark::kMillisecond);

}  // namespace
