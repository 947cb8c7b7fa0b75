// One open thesaurus file (".cth"): the MyThes thesaurus it names, the
// character set of the words exchanged with it, and the dictionary that
// gives the base forms of inflected words.
#pragma once
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MyThes;
class Hunspell;

namespace platform::thesaurus {

// One meaning of a word, in the callers' character set.
struct Category {
    std::string text;  // "house (noun): dwelling"
    std::vector<std::string> terms;
    std::vector<std::string> antonyms;
};

class ThesaurusFile {
public:
    // Out of line, where MyThes and Hunspell are complete types.
    ThesaurusFile();
    ~ThesaurusFile();

    // Opens a thesaurus file; answers 0 or a negative WTHES_*_ERR value.
    int Open(const std::string& hostPath);

    // The meanings of a word, with the word as the thesaurus lists it; none
    // when it is not known.
    std::vector<Category> Categories(const std::string& word, std::string* headword);
    // Index words spelled like `word`, each with its distance.
    std::vector<std::pair<int, std::string>> Suggestions(const std::string& word);

private:
    std::vector<Category> Lookup(const std::string& key);
    std::vector<std::string> BaseForms(const std::string& key);
    bool LoadIndex();
    // Whether the data file's entries for a key start as they should (the
    // key, then a sane number of meanings), so that a damaged data file is
    // never handed to the lookup.
    bool EntriesSound(const std::string& key);

    std::mutex mutex_;
    std::unique_ptr<MyThes> mythes_;
    std::string encoding_;  // iconv name of the thesaurus's encoding
    std::string charSet_ = "CP1252";
    std::string indexPath_, dataPath_;
    struct IndexEntry {
        std::string word;
        long offset;
    };
    std::vector<IndexEntry> index_;  // in the index's (sorted) order
    bool indexLoaded_ = false;
    std::string affPath_, dicPath_;
    std::unique_ptr<Hunspell> stemmer_;
    bool stemmerTried_ = false;
};

}  // namespace platform::thesaurus
