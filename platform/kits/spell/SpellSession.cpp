#include "SpellSession.h"

#include "CharSet.h"
#include "DictionaryCache.h"

#include <platform/kits/spell.h>

#include <algorithm>
#include <atomic>

namespace platform::spell {

namespace {

std::atomic<int> g_charSet{1};

constexpr size_t kMaxDictionaryWord = 100;

bool HasDigit(std::string_view word, const CharSet& cs) {
    return std::any_of(word.begin(), word.end(), [&](char c) { return cs.IsDigit(static_cast<unsigned char>(c)); });
}

// The typographic apostrophe of Windows-1252 written as the plain one, which
// is what dictionaries list.
std::string PlainApostrophes(std::string_view word, const CharSet& cs) {
    std::string s(word);
    for (char& c : s)
        if (cs.IsApostrophe(static_cast<unsigned char>(c))) c = '\'';
    return s;
}

int Score(int distance, size_t length) {
    int len = static_cast<int>(std::max<size_t>(length, 1));
    return std::clamp(100 - distance * 100 / (len + 1), 0, 100);
}

}  // namespace

const CharSet& CurrentCharSet() { return *CharSet::Part(g_charSet.load()); }

int SetCurrentCharSet(int part) {
    if (!CharSet::Part(part)) return -1;
    return g_charSet.exchange(part);
}

MainLexicon::MainLexicon() = default;
MainLexicon::~MainLexicon() = default;

bool MainLexicon::Spell(std::string_view word, const CharSet& cs) {
    auto& to = toDictionary[cs.PartNumber()];
    if (!to) to = std::make_unique<Converter>(cs.IconvName(), dictionary->Encoding());
    std::optional<std::string> converted = to->Convert(word);
    return converted && !converted->empty() && dictionary->Spell(*converted);
}

std::vector<std::string> MainLexicon::Suggest(std::string_view word, const CharSet& cs) {
    auto& to = toDictionary[cs.PartNumber()];
    if (!to) to = std::make_unique<Converter>(cs.IconvName(), dictionary->Encoding());
    auto& from = fromDictionary[cs.PartNumber()];
    if (!from) from = std::make_unique<Converter>(dictionary->Encoding(), cs.IconvName());
    std::vector<std::string> out;
    std::optional<std::string> converted = to->Convert(word);
    // Hunspell knows no longer words, and its search on one is slow.
    if (!converted || converted->empty() || converted->size() > kMaxDictionaryWord) return out;
    for (const std::string& s : dictionary->Suggest(*converted)) {
        // A suggestion the character set cannot write is of no use.
        if (std::optional<std::string> back = from->Convert(s)) out.push_back(std::move(*back));
    }
    return out;
}

Lexicon* Session::Find(int16_t id) {
    for (auto& lex : lexicons)
        if (lex->id == id) return lex.get();
    return nullptr;
}

int16_t Session::NewLexiconId() {
    if (lexicons.size() >= kMaxLexicons) return -1;
    for (;;) {
        int16_t id = nextId_;
        nextId_ = static_cast<int16_t>(nextId_ == INT16_MAX ? 0 : nextId_ + 1);
        if (!Find(id)) return id;
    }
}

Session::Verdict Session::TextVerdict(std::string_view word, const CharSet& cs, const LexiconEntry** change) {
    Verdict verdict = Verdict::Unknown;
    for (auto& lex : lexicons) {
        if (lex->main) continue;
        const LexiconEntry* e = lex->text.Find(word, cs);
        if (!e) continue;
        if (e->action == SSCE_EXCLUDE_ACTION) return Verdict::Excluded;
        if (e->action == SSCE_IGNORE_ACTION)
            verdict = Verdict::Ignored;
        else if (change && !*change)
            *change = e;
    }
    return verdict;
}

bool Session::MainAccepts(std::string_view word, const CharSet& cs) {
    std::string plain = PlainApostrophes(word, cs);
    CharSet::Case c = cs.CaseOf(word);
    std::string lower = c == CharSet::Case::Initial || c == CharSet::Case::Upper ? cs.Lower(plain) : std::string();
    for (auto& lex : lexicons) {
        if (!lex->main) continue;
        if (lex->main->Spell(word, cs)) return true;
        if (plain != word && lex->main->Spell(plain, cs)) return true;
        if (!lower.empty() && lower != plain && lex->main->Spell(lower, cs)) return true;
    }
    return false;
}

bool Session::Known(std::string_view word, const CharSet& cs) {
    if (word.empty()) return false;
    Verdict v = TextVerdict(word, cs, nullptr);
    if (v == Verdict::Excluded) return false;
    return v == Verdict::Ignored || MainAccepts(word, cs);
}

bool Session::AcceptedBySplitting(std::string_view word, const CharSet& cs) {
    if (splitHyphenated && word.find('-') != std::string_view::npos) {
        bool all = true;
        size_t start = 0;
        while (all && start <= word.size()) {
            size_t dash = word.find('-', start);
            if (dash == std::string_view::npos) dash = word.size();
            std::string_view part = word.substr(start, dash - start);
            all = part.empty() || HasDigit(part, cs) || Known(part, cs) || AcceptedBySplitting(part, cs);
            start = dash + 1;
        }
        if (all) return true;
    }
    if (splitContracted) {
        // An elided article or pronoun: l'homme, dell'arte, qu'il.
        for (size_t i = 1; i < word.size() && i <= 6; ++i) {
            if (!cs.IsApostrophe(static_cast<unsigned char>(word[i]))) continue;
            std::string_view head = word.substr(0, i + 1), rest = word.substr(i + 1);
            if (!rest.empty() && (Known(head, cs) || Known(word.substr(0, i), cs)) && Known(rest, cs)) return true;
            break;
        }
    }
    if (splitWords && word.size() >= 6) {
        for (size_t i = 3; i + 3 <= word.size(); ++i) {
            std::string_view head = word.substr(0, i), rest = word.substr(i);
            if (!Known(head, cs)) continue;
            if (Known(rest, cs) || Known(cs.Capitalised(rest), cs)) return true;
        }
    }
    return false;
}

int Session::CheckWord(std::string_view word, const CharSet& cs, std::string* replacement) {
    if (word.empty() || HasDigit(word, cs)) return 0;
    const LexiconEntry* change = nullptr;
    Verdict v = TextVerdict(word, cs, &change);
    if (v == Verdict::Excluded) return SSCE_MISSPELLED_WORD_RSLT;
    if (change) {
        if (replacement) {
            bool keepCase = change->action == SSCE_AUTO_CHANGE_PRESERVE_CASE_ACTION ||
                            change->action == SSCE_CONDITIONAL_CHANGE_PRESERVE_CASE_ACTION;
            *replacement = keepCase ? cs.WithCaseOf(change->other, cs.CaseOf(word)) : change->other;
        }
        bool automatic = change->action == SSCE_AUTO_CHANGE_ACTION || change->action == SSCE_AUTO_CHANGE_PRESERVE_CASE_ACTION;
        return SSCE_MISSPELLED_WORD_RSLT |
               (automatic ? SSCE_AUTO_CHANGE_WORD_RSLT : SSCE_CONDITIONALLY_CHANGE_WORD_RSLT);
    }
    if (v == Verdict::Ignored || MainAccepts(word, cs) || AcceptedBySplitting(word, cs)) return 0;
    return SSCE_MISSPELLED_WORD_RSLT;
}

std::vector<Suggestion> Session::Suggest(std::string_view word, int depth, const CharSet& cs) {
    std::vector<Suggestion> out;
    if (word.empty()) return out;
    std::string lowerWord = cs.Lower(word);
    CharSet::Case wordCase = cs.CaseOf(word);
    auto listed = [&](const std::string& s) {
        return std::any_of(out.begin(), out.end(), [&](const Suggestion& x) { return x.word == s; });
    };
    auto distance = [&](const std::string& s) { return EditDistance(lowerWord, cs.Lower(s), 10); };

    // The replacement a change entry names comes first.
    const LexiconEntry* change = nullptr;
    TextVerdict(word, cs, &change);
    if (change) out.push_back({cs.WithCaseOf(change->other, wordCase), 100});

    // The dictionaries' own suggestions, in their order.
    size_t perDictionary = static_cast<size_t>(1 + depth / 7);
    std::vector<int> distances(out.size(), 0);
    for (auto& lex : lexicons) {
        if (!lex->main) continue;
        std::vector<std::string> found = lex->main->Suggest(word, cs);
        if (found.size() > perDictionary) found.resize(perDictionary);
        for (std::string& s : found) {
            if (s == word || listed(s) || TextVerdict(s, cs, nullptr) == Verdict::Excluded) continue;
            int d = distance(s);
            out.push_back({std::move(s), Score(d, word.size())});
            distances.push_back(d);
        }
    }

    // Words of the text lexicons spelled like it (words the user added),
    // each placed before the first suggestion that is further away.
    int reach = depth <= 33 ? 1 : depth <= 66 ? 2 : 3;
    reach = std::min(reach, std::max(1, static_cast<int>(word.size()) / 3));
    for (auto& lex : lexicons) {
        if (lex->main) continue;
        for (const LexiconEntry& e : lex->text.Entries()) {
            if (e.action != SSCE_IGNORE_ACTION || e.word == word) continue;
            int d = EditDistance(lowerWord, cs.Lower(e.word), reach);
            if (d > reach) continue;
            std::string s = wordCase == CharSet::Case::Lower ? e.word : cs.WithCaseOf(e.word, wordCase);
            if (s == word || listed(s) || TextVerdict(s, cs, nullptr) == Verdict::Excluded) continue;
            size_t at = change ? 1 : 0;
            while (at < out.size() && distances[at] <= d) ++at;
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), {std::move(s), Score(d, word.size())});
            distances.insert(distances.begin() + static_cast<std::ptrdiff_t>(at), d);
        }
    }
    return out;
}

}  // namespace platform::spell
