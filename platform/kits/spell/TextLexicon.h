// A text lexicon: a word list whose entries carry an action (ignore,
// exclude, or a change into another word), kept in the order they were
// added, in the bytes they were given in.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::spell {

class CharSet;

struct LexiconEntry {
    std::string word;
    char action = 'i';
    std::string other;
};

class TextLexicon {
public:
    explicit TextLexicon(int16_t lang) : lang_(lang) {}

    enum class ParseResult { Ok, Damaged };
    // Reads the entries of a lexicon file: lines or comma-ended words, the
    // "#LID <id>" comment.  Damaged: a zero byte, an unknown action, a change
    // without its other word, or an entry too long for a word.
    ParseResult Parse(std::string_view content);

    static bool KnownAction(char action);
    static bool IsChangeAction(char action);
    // Adds or replaces (keeping its place) the entry of `word`.
    void Add(std::string word, char action, std::string other);
    void Clear();

    int16_t Language() const { return lang_; }
    const std::vector<LexiconEntry>& Entries() const { return entries_; }
    // The entry for a word as written, or for the forms its case allows: a
    // word with a capital first letter matches its lower-case entry, a word
    // in capitals also the entry with one initial capital.
    const LexiconEntry* Find(std::string_view word, const CharSet& cs) const;

    // Size of the GetLex form (entries "word\t<action>[other]" zero-ended,
    // then an empty one).
    int32_t ExportSize() const;
    // Writes the GetLex form; answers the bytes written, or -1 when not all
    // entries fit (the buffer then holds the whole ones that do and the
    // final zero).
    int32_t Export(char* buffer, int32_t size) const;

    static constexpr size_t kMaxWord = 255;

private:
    const LexiconEntry* FindExact(std::string_view word) const;

    int16_t lang_;
    std::vector<LexiconEntry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// Edit distance of two words with adjacent transpositions counted as one
// edit; stops early and answers limit + 1 when it would exceed `limit`.
int EditDistance(std::string_view a, std::string_view b, int limit);

}  // namespace platform::spell
