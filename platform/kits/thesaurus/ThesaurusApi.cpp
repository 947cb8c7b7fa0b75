// The thesaurus kit's entry points: sessions, their thesaurus files and the
// enumerations of categories, terms and suggestions.
#include <platform/kits/thesaurus.h>

#include "ThesaurusFile.h"

// The session table is the same as the spelling kit's.
#include "../common/SessionTable.h"

#include <platform/text.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::thesaurus::Category;
using platform::thesaurus::ThesaurusFile;

namespace {

constexpr size_t kMaxSessions = 64;
constexpr size_t kMaxFiles = 64;

struct Session {
    std::mutex mutex;
    std::vector<std::pair<SHORT, std::shared_ptr<ThesaurusFile>>> files;  // in opening order
    SHORT nextId = 0;

    std::vector<Category> categories;
    size_t nextCategory = 0;
    std::vector<std::string> terms;
    size_t nextTerm = 0;
    std::vector<std::string> suggestions;
    size_t nextSuggestion = 0;
};

platform::kits::SessionTable<Session>& Sessions() {
    static auto* table = new platform::kits::SessionTable<Session>(1, kMaxSessions);  // used until the process ends
    return *table;
}

thread_local std::string t_keyTerm;
thread_local std::string t_selectedTerm;

template <typename Fn>
SHORT WithSession(SHORT sid, Fn fn) {
    std::shared_ptr<Session> session = Sessions().Find(sid);
    if (!session) return WTHES_BAD_SESSION_ERR;
    std::lock_guard lock(session->mutex);
    return fn(*session);
}

bool BadBuffer(LPSTR buffer, SHORT size) { return !buffer || size <= 0; }

// Runs `fn` (Session&) for a call that hands an item out: the buffer must
// be there, and holds an empty string unless an item is written.
template <typename Fn>
SHORT Enumerate(SHORT sid, LPSTR buffer, SHORT size, Fn fn) {
    if (BadBuffer(buffer, size)) return WTHES_INVALID_ARGUMENT_ERR;
    buffer[0] = '\0';
    return WithSession(sid, fn);
}

// Writes an item cut to the buffer; answers its length (at least 1).
SHORT Hand(const std::string& item, LPSTR buffer, SHORT size) {
    size_t n = std::min(item.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, item.data(), n);
    buffer[n] = '\0';
    return static_cast<SHORT>(std::clamp<size_t>(item.size(), 1, INT16_MAX));
}

std::vector<Category> LookUp(Session& s, const std::string& word, std::string* headword) {
    std::vector<Category> all;
    for (auto& [id, file] : s.files) {
        std::string listed;
        std::vector<Category> found = file->Categories(word, &listed);
        if (headword && headword->empty() && !found.empty()) *headword = listed;
        for (Category& c : found) all.push_back(std::move(c));
    }
    // Meanings that read alike are told apart by their further terms; a
    // meaning with the same terms as an earlier one is left out.
    std::vector<Category> distinct;
    for (Category& c : all) {
        auto taken = [&](const std::string& text) {
            return std::any_of(distinct.begin(), distinct.end(), [&](const Category& d) { return d.text == text; });
        };
        bool same = std::any_of(distinct.begin(), distinct.end(),
                                [&](const Category& d) { return d.terms == c.terms && d.antonyms == c.antonyms; });
        if (same) continue;
        for (size_t i = 1; taken(c.text) && i < c.terms.size(); ++i) c.text += ", " + c.terms[i];
        if (!taken(c.text)) distinct.push_back(std::move(c));
    }
    return distinct;
}

// The category with this text: from the session's last lookup, else from a
// fresh lookup of the word it begins with.
std::optional<Category> FindCategory(Session& s, const std::string& text) {
    for (const Category& c : s.categories)
        if (c.text == text) return c;
    size_t end = text.find(" (");
    end = std::min(end, text.find(": "));
    for (Category& c : LookUp(s, text.substr(0, end), nullptr))
        if (c.text == text) return std::move(c);
    return std::nullopt;
}

// The terms of a plain word rather than a category (an antonym, which the
// thesaurus hands out as a word): the word as the thesaurus lists it, then
// the terms of its first meaning.  Nothing when the thesaurus does not know
// it.
std::vector<std::string> WordTerms(Session& s, const std::string& word) {
    std::string listed;
    std::vector<Category> found = LookUp(s, word, &listed);
    if (found.empty()) return {};
    std::vector<std::string> terms{listed.empty() ? word : listed};
    for (const std::string& t : found.front().terms)
        if (std::find(terms.begin(), terms.end(), t) == terms.end()) terms.push_back(t);
    return terms;
}

SHORT NextCategory(Session& s, LPSTR buffer, SHORT size) {
    if (s.nextCategory >= s.categories.size()) return 0;
    return Hand(s.categories[s.nextCategory++].text, buffer, size);
}

SHORT NextTerm(Session& s, LPSTR buffer, SHORT size) {
    if (s.nextTerm >= s.terms.size()) return 0;
    t_selectedTerm = s.terms[s.nextTerm++];
    return Hand(t_selectedTerm, buffer, size);
}

SHORT NextSuggestion(Session& s, LPSTR buffer, SHORT size) {
    if (s.nextSuggestion >= s.suggestions.size()) return 0;
    return Hand(s.suggestions[s.nextSuggestion++], buffer, size);
}

}  // namespace

extern "C" {

PLATFORM_API SHORT WINAPI WTHES_OpenSession() {
    SHORT sid = Sessions().Open();
    return sid < 0 ? WTHES_BAD_SESSION_ERR : sid;
}

PLATFORM_API SHORT WINAPI WTHES_CloseSession(SHORT sid) {
    bool closed = Sessions().Close(sid, [](Session& s) { s.files.clear(); });
    return closed ? 0 : WTHES_BAD_SESSION_ERR;
}

PLATFORM_API SHORT WINAPI WTHES_OpenThesaurus(SHORT sid, LPCSTR path) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        if (!path || !*path) return WTHES_INVALID_ARGUMENT_ERR;
        if (s.files.size() >= kMaxFiles) return WTHES_INVALID_ARGUMENT_ERR;
        auto file = std::make_shared<ThesaurusFile>();
        int rc = file->Open(platform::HostPath(path));
        if (rc < 0) return static_cast<SHORT>(rc);
        auto used = [&](SHORT id) {
            return std::any_of(s.files.begin(), s.files.end(), [&](const auto& f) { return f.first == id; });
        };
        while (used(s.nextId)) s.nextId = static_cast<SHORT>(s.nextId == INT16_MAX ? 0 : s.nextId + 1);
        SHORT id = s.nextId;
        s.nextId = static_cast<SHORT>(id == INT16_MAX ? 0 : id + 1);
        s.files.emplace_back(id, std::move(file));
        return id;
    });
}

PLATFORM_API SHORT WINAPI WTHES_CloseThesaurus(SHORT sid, SHORT thesId) {
    return WithSession(sid, [&](Session& s) -> SHORT {
        auto it = std::find_if(s.files.begin(), s.files.end(), [&](const auto& f) { return f.first == thesId; });
        if (it == s.files.end()) return WTHES_INVALID_ARGUMENT_ERR;
        s.files.erase(it);
        return 0;
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetFirstCategory(SHORT sid, LPCSTR word, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        std::string asked = word ? word : "";
        std::string headword;
        s.categories = asked.empty() ? std::vector<Category>{} : LookUp(s, asked, &headword);
        s.nextCategory = 0;
        t_keyTerm = headword.empty() ? asked : headword;
        return NextCategory(s, buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetNextCategory(SHORT sid, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        return NextCategory(s, buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetFirstTerm(SHORT sid, LPCSTR category, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        std::optional<Category> c = category && *category ? FindCategory(s, category) : std::nullopt;
        s.terms = c ? c->terms : std::vector<std::string>{};
        if (!c && category && *category) s.terms = WordTerms(s, category);
        s.nextTerm = 0;
        return NextTerm(s, buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetNextTerm(SHORT sid, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        return NextTerm(s, buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetCategoryAntonym(SHORT sid, LPCSTR category, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        std::optional<Category> c = category && *category ? FindCategory(s, category) : std::nullopt;
        if (!c || c->antonyms.empty()) return 0;
        return Hand(c->antonyms.front(), buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetFirstSuggestion(SHORT sid, LPCSTR word, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        std::vector<std::pair<int, std::string>> all;
        if (word && *word)
            for (auto& [id, file] : s.files)
                for (auto& found : file->Suggestions(word)) all.push_back(std::move(found));
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        s.suggestions.clear();
        for (auto& [d, w] : all)
            if (std::find(s.suggestions.begin(), s.suggestions.end(), w) == s.suggestions.end())
                s.suggestions.push_back(std::move(w));
        s.nextSuggestion = 0;
        return NextSuggestion(s, buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetNextSuggestion(SHORT sid, LPSTR buffer, SHORT bufferSize) {
    return Enumerate(sid, buffer, bufferSize, [&](Session& s) -> SHORT {
        return NextSuggestion(s, buffer, bufferSize);
    });
}

PLATFORM_API SHORT WINAPI WTHES_GetKeyTerm(LPSTR buffer, SHORT bufferSize) {
    if (BadBuffer(buffer, bufferSize)) return WTHES_INVALID_ARGUMENT_ERR;
    Hand(t_keyTerm, buffer, bufferSize);
    return static_cast<SHORT>(std::strlen(buffer));
}

PLATFORM_API SHORT WINAPI WTHES_GetSelectedTerm(LPSTR buffer, SHORT bufferSize) {
    if (BadBuffer(buffer, bufferSize)) return WTHES_INVALID_ARGUMENT_ERR;
    Hand(t_selectedTerm, buffer, bufferSize);
    return static_cast<SHORT>(std::strlen(buffer));
}

}  // extern "C"
