// A session of the spelling engine: its lexicons in opening order, its
// switches, and the word checks and suggestions over them.  The caller holds
// the session's mutex around every call.
#pragma once
#include "TextLexicon.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kits {
class Converter;
}

namespace platform::spell {

class CharSet;
class Dictionary;
using kits::Converter;

// A main lexicon: a Hunspell dictionary with the converters between each
// character set and the dictionary's encoding, made when first needed.
struct MainLexicon {
    std::shared_ptr<Dictionary> dictionary;
    std::unique_ptr<Converter> toDictionary[10];
    std::unique_ptr<Converter> fromDictionary[10];

    MainLexicon();
    ~MainLexicon();
    bool Spell(std::string_view word, const CharSet& cs);
    std::vector<std::string> Suggest(std::string_view word, const CharSet& cs);
};

struct Lexicon {
    int16_t id = 0;
    int16_t lang = 0;
    std::unique_ptr<MainLexicon> main;  // null for a text lexicon
    TextLexicon text{0};
};

struct Suggestion {
    std::string word;
    int score = 0;
};

class Session {
public:
    std::mutex mutex;

    static constexpr size_t kMaxLexicons = 64;

    std::vector<std::unique_ptr<Lexicon>> lexicons;  // in opening order
    Lexicon* Find(int16_t id);
    // A free lexicon id, or -1 when the session holds as many as it may.
    int16_t NewLexiconId();

    bool splitContracted = false;
    bool splitWords = false;
    bool splitHyphenated = false;

    // Result bits of one word; a replacement goes to `replacement`.
    int CheckWord(std::string_view word, const CharSet& cs, std::string* replacement);
    std::vector<Suggestion> Suggest(std::string_view word, int depth, const CharSet& cs);

private:
    enum class Verdict { Unknown, Ignored, Excluded };
    Verdict TextVerdict(std::string_view word, const CharSet& cs, const LexiconEntry** change);
    bool MainAccepts(std::string_view word, const CharSet& cs);
    // Accepted by a text lexicon or a main lexicon, and not excluded.
    bool Known(std::string_view word, const CharSet& cs);
    bool AcceptedBySplitting(std::string_view word, const CharSet& cs);

    int16_t nextId_ = 0;
};

// The character set of every session (an ISO 8859 part number).
const CharSet& CurrentCharSet();
int SetCurrentCharSet(int part);

}  // namespace platform::spell
