// The spelling engine's entry points: the session table, the lexicon files,
// and the checks and suggestions handed to the sessions.
#include <platform/kits/spell.h>

#include "CharSet.h"
#include "DictionaryCache.h"
#include "../common/SessionTable.h"
#include "../common/WordListFiles.h"
#include "SpellSession.h"
#include "WordScanner.h"

#include <platform/text.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>

using platform::spell::CharSet;
using platform::spell::Lexicon;
using platform::spell::Session;

namespace {

constexpr size_t kMaxSessions = 64;
// Lexicon files larger than this are not word lists of ours.
constexpr off_t kMaxLexiconFile = 64 * 1024 * 1024;

platform::kits::SessionTable<Session>& Sessions() {
    static auto* table = new platform::kits::SessionTable<Session>(0, kMaxSessions);  // used until the process ends
    return *table;
}

// Runs `fn` (Session&) under the session's lock; an unknown id answers
// SSCE_BAD_SESSION_ID_ERR.
template <typename Fn>
auto WithSession(SHORT sid, Fn fn) -> decltype(fn(std::declval<Session&>())) {
    std::shared_ptr<Session> session = Sessions().Find(sid);
    if (!session) return SSCE_BAD_SESSION_ID_ERR;
    std::lock_guard lock(session->mutex);
    return fn(*session);
}

// Copies `text` into a caller's buffer of `size` bytes, cut to fit.
void CopyOut(const std::string& text, LPSTR buffer, LONG size) {
    if (!buffer || size <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The dictionary name of a main lexicon file ("hunspell <name>" as its
// first line that is neither empty nor a comment), with its "#LID" language;
// false for a text lexicon.
bool MainLexiconLine(const std::string& content, std::string& name, SHORT& lang) {
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (line[0] == '#') {
            if (line.rfind("#LID", 0) == 0) lang = static_cast<SHORT>(std::atoi(line.c_str() + 4));
            continue;
        }
        if (line.rfind("hunspell ", 0) != 0) return false;
        name = line.substr(9);
        name.erase(0, name.find_first_not_of(" \t"));
        return true;
    }
    return false;
}

bool ValidWord(LPCSTR word) {
    if (!word || !*word) return false;
    size_t n = std::strlen(word);
    return n <= platform::spell::TextLexicon::kMaxWord && std::strpbrk(word, "\t\r\n,") == nullptr;
}

SHORT AddLexicon(Session& s, std::unique_ptr<Lexicon> lex) {
    SHORT id = s.NewLexiconId();
    if (id < 0) return SSCE_TOO_MANY_LEXICONS_ERR;
    lex->id = id;
    s.lexicons.push_back(std::move(lex));
    return id;
}

}  // namespace

extern "C" {

PLATFORM_API SHORT WINAPI SSCE_OpenSession() {
    SHORT sid = Sessions().Open();
    return sid < 0 ? SSCE_TOO_MANY_SESSIONS_ERR : sid;
}

PLATFORM_API SHORT WINAPI SSCE_CloseSession(SHORT sid) {
    bool closed = Sessions().Close(sid, [](Session& s) { s.lexicons.clear(); });
    return closed ? 0 : SSCE_BAD_SESSION_ID_ERR;
}

PLATFORM_API SHORT WINAPI SSCE_OpenLex(SHORT sid, LPCSTR fileName, LONG /*memBudget*/) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        if (!fileName || !*fileName) return SSCE_INVALID_ARGUMENT_ERR;
        std::string content;
        switch (platform::kits::ReadWordListFile(platform::HostPath(fileName), kMaxLexiconFile, content)) {
        case platform::kits::WordListRead::Missing: return SSCE_FILE_NOT_FOUND_ERR;
        case platform::kits::WordListRead::Unreadable: return SSCE_FILE_READ_ERR;
        case platform::kits::WordListRead::Ok: break;
        }
        if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);  // a UTF-8 mark from an editor
        auto lex = std::make_unique<Lexicon>();
        std::string name;
        SHORT lang = SSCE_LANG_ANY;
        if (MainLexiconLine(content, name, lang)) {
            if (!platform::spell::ValidDictionaryName(name)) return SSCE_FILE_READ_ERR;
            auto dictionary = platform::spell::LoadDictionary(name);
            if (!dictionary) return SSCE_FILE_NOT_FOUND_ERR;
            lex->main = std::make_unique<platform::spell::MainLexicon>();
            lex->main->dictionary = std::move(dictionary);
            lex->lang = lang;
        } else {
            lex->text = platform::spell::TextLexicon(SSCE_LANG_ANY);
            if (lex->text.Parse(content) != platform::spell::TextLexicon::ParseResult::Ok) return SSCE_FILE_READ_ERR;
            lex->lang = lex->text.Language();
        }
        return AddLexicon(s, std::move(lex));
    });
}

PLATFORM_API SHORT WINAPI SSCE_CreateLex(SHORT sid, LPCSTR fileName, SHORT lang) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        if (s.lexicons.size() >= Session::kMaxLexicons) return SSCE_TOO_MANY_LEXICONS_ERR;
        if (fileName) {
            if (!*fileName) return SSCE_INVALID_ARGUMENT_ERR;
            int fd = open(platform::HostPath(fileName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) return SSCE_FILE_WRITE_ERR;
            close(fd);
        }
        auto lex = std::make_unique<Lexicon>();
        lex->lang = lang;
        lex->text = platform::spell::TextLexicon(lang);
        return AddLexicon(s, std::move(lex));
    });
}

PLATFORM_API SHORT WINAPI SSCE_CloseLex(SHORT sid, SHORT lexId) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        auto it = std::find_if(s.lexicons.begin(), s.lexicons.end(), [&](auto& l) { return l->id == lexId; });
        if (it == s.lexicons.end()) return SSCE_BAD_LEXICON_ID_ERR;
        s.lexicons.erase(it);
        return 0;
    });
}

PLATFORM_API SHORT WINAPI SSCE_ClearLex(SHORT sid, SHORT lexId) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        Lexicon* lex = s.Find(lexId);
        if (!lex) return SSCE_BAD_LEXICON_ID_ERR;
        if (lex->main) return SSCE_READ_ONLY_LEXICON_ERR;
        lex->text.Clear();
        return 0;
    });
}

PLATFORM_API SHORT WINAPI SSCE_AddToLex(SHORT sid, SHORT lexId, LPCSTR word, SHORT action, LPCSTR otherWord) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        Lexicon* lex = s.Find(lexId);
        if (!lex) return SSCE_BAD_LEXICON_ID_ERR;
        if (lex->main) return SSCE_READ_ONLY_LEXICON_ERR;
        if (action <= 0 || action > 127 || !platform::spell::TextLexicon::KnownAction(static_cast<char>(action)))
            return SSCE_UNKNOWN_ACTION_ERR;
        if (!ValidWord(word)) return SSCE_INVALID_ARGUMENT_ERR;
        bool change = platform::spell::TextLexicon::IsChangeAction(static_cast<char>(action));
        if (change && !ValidWord(otherWord)) return SSCE_INVALID_ARGUMENT_ERR;
        lex->text.Add(word, static_cast<char>(action), change ? otherWord : "");
        return 0;
    });
}

PLATFORM_API SHORT WINAPI SSCE_GetLexInfo(SHORT sid, SHORT lexId, LONG* size, SHORT* format, SHORT* lang) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        Lexicon* lex = s.Find(lexId);
        if (!lex) return SSCE_BAD_LEXICON_ID_ERR;
        if (size) *size = lex->main ? 0 : lex->text.ExportSize();
        if (format) *format = lex->main ? SSCE_COMPRESSED_LEX_FMT : SSCE_TEXT_LEX_FMT;
        if (lang) *lang = lex->lang;
        return 0;
    });
}

PLATFORM_API LONG WINAPI SSCE_GetLex(SHORT sid, SHORT lexId, LPSTR buffer, LONG bufferSize) {
    return WithSession(sid, [&](Session& s) -> LONG {
        Lexicon* lex = s.Find(lexId);
        if (!lex) return SSCE_BAD_LEXICON_ID_ERR;
        if (lex->main) return SSCE_UNSUPPORTED_ACTION_ERR;
        if (!buffer || bufferSize < 1) return SSCE_INVALID_ARGUMENT_ERR;
        LONG written = lex->text.Export(buffer, bufferSize);
        return written < 0 ? SSCE_BUFFER_TOO_SMALL_ERR : written;
    });
}

PLATFORM_API SHORT WINAPI SSCE_CheckWord(SHORT sid, LPCSTR word, LPSTR replWord, SHORT replWordSize) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        if (!word) return SSCE_INVALID_ARGUMENT_ERR;
        std::string replacement;
        int result = s.CheckWord(word, platform::spell::CurrentCharSet(), &replacement);
        if (result & (SSCE_AUTO_CHANGE_WORD_RSLT | SSCE_CONDITIONALLY_CHANGE_WORD_RSLT))
            CopyOut(replacement, replWord, replWordSize);
        return static_cast<SHORT>(result);
    });
}

PLATFORM_API SHORT WINAPI SSCE_CheckString(SHORT sid, LPCSTR text, LONG* cursor, LPSTR replWord, SHORT replWordSize,
                                           LPSTR otherWord, SHORT otherWordSize) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        if (!text || !cursor) return SSCE_INVALID_ARGUMENT_ERR;
        std::string_view all(text);
        if (*cursor < 0 || static_cast<size_t>(*cursor) > all.size()) return SSCE_INVALID_ARGUMENT_ERR;
        const CharSet& cs = platform::spell::CurrentCharSet();
        platform::spell::TextWord w;
        size_t pos = static_cast<size_t>(*cursor);
        while (platform::spell::NextWord(all, pos, cs, w)) {
            std::string_view word = all.substr(w.start, w.length);
            std::string replacement;
            int result = s.CheckWord(word, cs, &replacement);
            if (result != 0) {
                *cursor = static_cast<LONG>(w.start);
                if (result & (SSCE_AUTO_CHANGE_WORD_RSLT | SSCE_CONDITIONALLY_CHANGE_WORD_RSLT))
                    CopyOut(replacement, replWord, replWordSize);
                CopyOut(std::string(word), otherWord, otherWordSize);
                return static_cast<SHORT>(result);
            }
            pos = w.start + w.length;
        }
        *cursor = static_cast<LONG>(all.size());
        return 0;
    });
}

PLATFORM_API SHORT WINAPI SSCE_Suggest(SHORT sid, LPCSTR word, SHORT depth, LPSTR buffer, LONG bufferSize,
                                       SHORT* scores, SHORT scoreCount) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        if (!word || !buffer || bufferSize < 1 || depth < 1 || depth > 100) return SSCE_INVALID_ARGUMENT_ERR;
        std::vector<platform::spell::Suggestion> found = s.Suggest(word, depth, platform::spell::CurrentCharSet());
        size_t used = 0, room = static_cast<size_t>(bufferSize);
        SHORT result = 0;
        for (size_t i = 0; i < found.size(); ++i) {
            const std::string& w = found[i].word;
            if (used + w.size() + 1 + 1 > room) {
                result = SSCE_BUFFER_TOO_SMALL_ERR;
                break;
            }
            std::memcpy(buffer + used, w.c_str(), w.size() + 1);
            used += w.size() + 1;
            if (scores && static_cast<SHORT>(i) < scoreCount) scores[i] = static_cast<SHORT>(found[i].score);
        }
        buffer[used] = '\0';
        return result;
    });
}

PLATFORM_API LONG WINAPI SSCE_SetOption(SHORT sid, DWORD option, DWORD value) {
    return WithSession(sid, [&](Session& s) -> LONG {
        bool* flag = option == SSCE_SPLIT_CONTRACTED_WORDS_OPT   ? &s.splitContracted
                     : option == SSCE_SPLIT_WORDS_OPT            ? &s.splitWords
                     : option == SSCE_SPLIT_HYPHENATED_WORDS_OPT ? &s.splitHyphenated
                                                                 : nullptr;
        if (!flag) return SSCE_INVALID_ARGUMENT_ERR;
        LONG previous = *flag ? 1 : 0;
        *flag = value != 0;
        return previous;
    });
}

PLATFORM_API SHORT WINAPI SSCE_SetCharSet(SHORT charSet) {
    int previous = platform::spell::SetCurrentCharSet(charSet);
    return previous < 0 ? SSCE_INVALID_ARGUMENT_ERR : static_cast<SHORT>(previous);
}

PLATFORM_API LONG WINAPI WS_GetTextWord(LPCSTR text, LONG position, LONG /*options*/, LPSTR word, LONG wordSize) {
    if (!text) return -1;
    std::string_view all(text);
    size_t pos = position < 0 ? 0 : static_cast<size_t>(position);
    platform::spell::TextWord w;
    if (pos > all.size() || !platform::spell::NextWord(all, pos, platform::spell::CurrentCharSet(), w)) {
        CopyOut(std::string(), word, wordSize);
        return -1;
    }
    CopyOut(std::string(all.substr(w.start, w.length)), word, wordSize);
    return static_cast<LONG>(w.start);
}

}  // extern "C"
