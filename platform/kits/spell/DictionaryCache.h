// The Hunspell dictionaries loaded by the process.  Loading a large
// dictionary takes a noticeable time, and the spell checker reopens the
// lexicons of its language on every language switch, so dictionaries stay
// loaded while a lexicon uses them and a few more are kept after their last
// lexicon closed.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Hunspell;

namespace platform::spell {

class Dictionary {
public:
    Dictionary(const std::string& aff, const std::string& dic);
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // The iconv name of the dictionary's own encoding.
    const std::string& Encoding() const { return encoding_; }
    // Words in the dictionary's encoding.  Safe from any thread.
    bool Spell(const std::string& word);
    std::vector<std::string> Suggest(const std::string& word);
    std::vector<std::string> Stems(const std::string& word);

private:
    std::mutex mutex_;
    std::unique_ptr<Hunspell> hunspell_;
    std::string encoding_;
};

// The dictionary `name` (<name>.aff and <name>.dic of the dictionary folder),
// loaded once for the process; null when it is not installed.
std::shared_ptr<Dictionary> LoadDictionary(const std::string& name);

// A dictionary name is a plain file name: letters, digits, '_', '-', '.'
// and no "..", so that a lexicon file cannot point outside the folder.
bool ValidDictionaryName(const std::string& name);

}  // namespace platform::spell
