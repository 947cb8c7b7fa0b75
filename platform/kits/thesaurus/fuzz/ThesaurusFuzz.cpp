// Fuzz target over the thesaurus files.  The input holds three files,
// separated by lines "%%": the thesaurus file (".cth") and the index and
// data files of the thesaurus it names, written as th.idx and th.dat in a
// fuzz folder of its own (see FuzzFolder.h) that also stands for the
// system's thesaurus and dictionary folders.  The thesaurus file is opened
// in a fresh session; the words of the index are looked up, with their
// terms, antonyms and suggestions.
#include <platform/kits/thesaurus.h>

#include "../../../tools/fuzz/FuzzCheck.h"
#include "../../../tools/fuzz/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace thesaurus_fuzz {

using platform::fuzz::Check;

// The index's words: the part before '|' of its lines after the first two.
std::vector<std::string> IndexWords(std::string_view index) {
    std::vector<std::string> words;
    size_t line = 0;
    for (size_t at = 0; at < index.size() && words.size() < 6; ++line) {
        size_t end = index.find('\n', at);
        std::string_view text = index.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? index.size() : end + 1;
        if (line < 2) continue;
        std::string word(text.substr(0, text.find('|')));
        if (!word.empty() && word.find('\0') == std::string::npos) words.push_back(word);
    }
    return words;
}

void LookUp(SHORT sid, const std::string& word) {
    char category[256];
    for (SHORT n = WTHES_GetFirstCategory(sid, word.c_str(), category, sizeof category); n > 0;
         n = WTHES_GetNextCategory(sid, category, sizeof category)) {
        char term[128];
        for (SHORT t = WTHES_GetFirstTerm(sid, category, term, sizeof term); t > 0;
             t = WTHES_GetNextTerm(sid, term, sizeof term)) {
        }
        (void)WTHES_GetCategoryAntonym(sid, category, term, sizeof term);
    }
    char suggestion[128];
    for (SHORT n = WTHES_GetFirstSuggestion(sid, word.c_str(), suggestion, sizeof suggestion); n > 0;
         n = WTHES_GetNextSuggestion(sid, suggestion, sizeof suggestion)) {
    }
    char small[4];
    (void)WTHES_GetFirstCategory(sid, word.c_str(), small, sizeof small);
}

}  // namespace thesaurus_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace thesaurus_fuzz;
    if (size > (1 << 18)) return 0;
    static platform::fuzz::FuzzFolder folder("cvdesk-thesaurus-fuzz");
    static const bool folders = setenv("CVDESK_MYTHES_DIR", folder.Path().c_str(), 1) == 0 &&
                                setenv("CVDESK_HUNSPELL_DIR", folder.Path().c_str(), 1) == 0;
    Check(folders, "thesaurus folders");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        size_t mark = i < 2 ? input.find("\n%%\n") : std::string_view::npos;
        parts[i] = input.substr(0, mark);
        input = mark == std::string_view::npos ? std::string_view() : input.substr(mark + 4);
    }
    const std::string path = folder.Write("fuzz.cth", parts[0]);
    folder.Write("th.idx", parts[1]);
    folder.Write("th.dat", parts[2]);
    SHORT sid = WTHES_OpenSession();
    Check(sid >= 0, "a session opens");
    if (WTHES_OpenThesaurus(sid, path.c_str()) >= 0) {
        for (const std::string& word : IndexWords(parts[1])) LookUp(sid, word);
        LookUp(sid, "zz");
    }
    Check(WTHES_CloseSession(sid) == 0, "the session closes");
    folder.Clear();
    return 0;
}
