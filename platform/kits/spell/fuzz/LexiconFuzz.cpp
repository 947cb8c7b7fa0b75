// Fuzz target over the lexicon files: the input is opened as a lexicon of a
// fresh session.  A lexicon that opens answers its entries whole (and cut
// to a short buffer), checks and suggests for its own words, and the
// entries it answers, added one by one to a new lexicon, answer the same.
//
// The file lives in a fuzz folder of its own (see FuzzFolder.h), which also
// stands for the system's dictionary folder: it holds none.
#include <platform/kits/spell.h>

#include "../../../tools/fuzz/FuzzCheck.h"
#include "../../../tools/fuzz/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace lexicon_fuzz {

using platform::fuzz::Check;

struct Entry {
    std::string word;
    char action;
    std::string other;
};

std::vector<char> Contents(SHORT sid, SHORT lex) {
    LONG size = 0;
    Check(SSCE_GetLexInfo(sid, lex, &size, nullptr, nullptr) == 0 && size >= 0, "lexicon information");
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    LONG n = SSCE_GetLex(sid, lex, buffer.data(), static_cast<LONG>(buffer.size()));
    if (n == SSCE_UNSUPPORTED_ACTION_ERR) return {};
    Check(n == size, "the entries are the size the lexicon gives");
    buffer.resize(static_cast<size_t>(n));
    if (size > 4) {
        std::vector<char> shortBuffer(static_cast<size_t>(size / 2));
        Check(SSCE_GetLex(sid, lex, shortBuffer.data(), static_cast<LONG>(shortBuffer.size())) ==
                  SSCE_BUFFER_TOO_SMALL_ERR,
              "a short buffer is refused");
        Check(shortBuffer.back() == '\0', "a short buffer still ends");
    }
    return buffer;
}

std::vector<Entry> EntriesOf(const std::vector<char>& contents) {
    std::vector<Entry> entries;
    for (size_t at = 0; at < contents.size() && contents[at] != '\0';) {
        std::string line(&contents[at]);
        at += line.size() + 1;
        size_t tab = line.find('\t');
        Check(tab != std::string::npos && tab + 1 < line.size(), "an entry has its action");
        entries.push_back({line.substr(0, tab), line[tab + 1], line.substr(tab + 2)});
    }
    return entries;
}

}  // namespace lexicon_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lexicon_fuzz;
    if (size > (1 << 16)) return 0;
    static platform::fuzz::FuzzFolder folder("cvdesk-lexicon-fuzz");
    static const bool noDictionaries = setenv("CVDESK_HUNSPELL_DIR", folder.Path().c_str(), 1) == 0;
    Check(noDictionaries, "dictionary folder");
    const std::string path = folder.Write("fuzz.tlx", std::string_view(reinterpret_cast<const char*>(data), size));
    SHORT sid = SSCE_OpenSession();
    Check(sid >= 0, "a session opens");
    SHORT lex = SSCE_OpenLex(sid, path.c_str(), 0);
    if (lex >= 0) {
        SHORT lang = 0;
        Check(SSCE_GetLexInfo(sid, lex, nullptr, nullptr, &lang) == 0, "lexicon language");
        std::vector<char> contents = Contents(sid, lex);
        std::vector<Entry> entries = EntriesOf(contents);
        for (size_t i = 0; i < entries.size() && i < 8; ++i) {
            char replacement[64];
            (void)SSCE_CheckWord(sid, entries[i].word.c_str(), replacement, sizeof replacement);
            char suggestions[256];
            SHORT scores[8];
            (void)SSCE_Suggest(sid, entries[i].word.c_str(), 1, suggestions, sizeof suggestions, scores, 8);
        }
        SHORT copy = SSCE_CreateLex(sid, nullptr, lang);
        Check(copy >= 0, "a lexicon is made in memory");
        for (const Entry& e : entries)
            Check(SSCE_AddToLex(sid, copy, e.word.c_str(), e.action, e.other.c_str()) == 0,
                  "an answered entry adds again");
        Check(Contents(sid, copy) == contents, "the entries add again to the same lexicon");
    }
    Check(SSCE_CloseSession(sid) == 0, "the session closes");
    folder.Clear();
    return 0;
}
