#include "ThesaurusFile.h"

#include "ThesaurusText.h"
#include "../common/WordListFiles.h"

#include <platform/kits/thesaurus.h>
#include <platform/text.h>

#include <hunspell.hxx>
#include <mythes.hxx>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace platform::thesaurus {

namespace {

constexpr off_t kMaxThesaurusFile = 1024 * 1024;
constexpr long kMaxIndexWords = 20'000'000;
constexpr size_t kMaxSuggestions = 20;
constexpr long kMaxMeanings = 10'000;

using kits::ReadableFile;

bool PlainName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t first = 0;
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
    return s.substr(first);
}

// A term without the annotations that follow it ("dwelling (generic
// term)", "chata (pot.) (pojęcie podrzędne)"); tells whether one of them
// marks an antonym.
std::string StripAnnotations(std::string term, bool* antonym) {
    *antonym = false;
    for (;;) {
        term = Trim(std::move(term));
        if (term.empty() || term.back() != ')') break;
        size_t open = term.rfind('(');
        if (open == std::string::npos || open == 0) break;
        std::string note = term.substr(open + 1, term.size() - open - 2);
        std::transform(note.begin(), note.end(), note.begin(), [](unsigned char c) { return std::tolower(c); });
        if (note == "antonym" || note == "antonim") *antonym = true;
        term.erase(open);
    }
    return term;
}

// Whether the index of a thesaurus starts as one should: its encoding, then
// the number of its words.
bool IndexLooksRight(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string encoding, count;
    if (!std::getline(in, encoding) || !std::getline(in, count)) return false;
    if (Trim(encoding).empty() || Trim(encoding).size() > 40) return false;
    count = Trim(count);
    if (count.empty() || count.size() > 9 || !std::all_of(count.begin(), count.end(), ::isdigit)) return false;
    return std::atol(count.c_str()) <= kMaxIndexWords;
}

}  // namespace

ThesaurusFile::ThesaurusFile() = default;
ThesaurusFile::~ThesaurusFile() = default;

int ThesaurusFile::Open(const std::string& hostPath) {
    std::string content;
    switch (kits::ReadWordListFile(hostPath, kMaxThesaurusFile, content)) {
    case kits::WordListRead::Missing: return WTHES_FILE_NOT_FOUND_ERR;
    case kits::WordListRead::Unreadable: return WTHES_FILE_READ_ERR;
    case kits::WordListRead::Ok: break;
    }
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);  // a UTF-8 mark from an editor
    for (unsigned char c : content)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return WTHES_FILE_READ_ERR;

    std::string index, data, dictionary;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword, first, second, extra;
        words >> keyword >> first >> second >> extra;
        if (!extra.empty()) return WTHES_BAD_THESAURUS_ERR;
        if (keyword == "mythes" && !second.empty()) {
            index = first;
            data = second;
        } else if (keyword == "charset" && second.empty() && first.size() == 1 && first[0] >= '1' && first[0] <= '9') {
            charSet_ = kits::CharSetIconvName(first[0] - '0');
        } else if (keyword == "hunspell" && second.empty() && PlainName(first)) {
            dictionary = first;
        } else {
            return WTHES_BAD_THESAURUS_ERR;
        }
    }
    if (index.empty()) return 0;  // an empty thesaurus

    // Names with a folder in them are paths, from the file's own folder.
    std::string own = hostPath.substr(0, hostPath.find_last_of('/') + 1);
    std::string systemFolder = kits::FolderFromEnvironment("CVDESK_MYTHES_DIR", "/usr/share/mythes");
    auto resolve = [&](const std::string& name) {
        if (name.find_first_of("/\\") == std::string::npos) return systemFolder + "/" + name;
        std::string p = HostPath(name);
        return p[0] == '/' ? p : own + p;
    };
    indexPath_ = resolve(index);
    dataPath_ = resolve(data);
    if (!ReadableFile(indexPath_) || !ReadableFile(dataPath_)) return WTHES_FILE_NOT_FOUND_ERR;
    if (!IndexLooksRight(indexPath_)) return WTHES_BAD_THESAURUS_ERR;
    mythes_ = std::make_unique<MyThes>(indexPath_.c_str(), dataPath_.c_str());
    const char* enc = mythes_->get_th_encoding();
    encoding_ = kits::IconvEncodingName(enc ? enc : "");
    if (!Recode("a", charSet_, encoding_)) return WTHES_BAD_THESAURUS_ERR;

    if (!dictionary.empty()) {
        std::string base = kits::HunspellFolder() + "/" + dictionary;
        if (ReadableFile(base + ".aff") && ReadableFile(base + ".dic")) {
            affPath_ = base + ".aff";
            dicPath_ = base + ".dic";
        }
    }
    return 0;
}

std::vector<Category> ThesaurusFile::Lookup(const std::string& key) {
    std::vector<Category> out;
    if (key.empty() || key.size() >= MAX_WD_LEN || !EntriesSound(key)) return out;
    mentry* meanings = nullptr;
    int count = mythes_->Lookup(key.c_str(), static_cast<int>(key.size()), &meanings);
    if (count <= 0 || !meanings) return out;
    std::optional<std::string> utf8Key = Recode(key, encoding_, "UTF-8");
    std::string lowerKey = utf8Key ? Recode(LowerUtf8(*utf8Key), "UTF-8", encoding_).value_or(key) : key;
    std::optional<std::string> headword = Recode(key, encoding_, charSet_);
    for (int i = 0; headword && i < count; ++i) {
        const mentry& m = meanings[i];
        std::string pos;
        if (m.defn && m.defn[0] == '(') {
            const char* shut = std::strchr(m.defn, ')');
            if (shut) pos.assign(m.defn + 1, static_cast<size_t>(shut - m.defn - 1));
        }
        Category c;
        for (int j = 0; j < m.count; ++j) {
            bool antonym = false;
            std::string term = StripAnnotations(m.psyns[j] ? m.psyns[j] : "", &antonym);
            if (term.empty() || term == key || term == lowerKey) continue;
            std::optional<std::string> mine = Recode(term, encoding_, charSet_);
            if (!mine) continue;
            auto& list = antonym ? c.antonyms : c.terms;
            if (std::find(list.begin(), list.end(), *mine) == list.end()) list.push_back(std::move(*mine));
        }
        std::optional<std::string> mypos = Recode(pos, encoding_, charSet_);
        c.text = *headword;
        if (mypos && !mypos->empty()) c.text += " (" + *mypos + ")";
        if (!c.terms.empty()) c.text += ": " + c.terms.front();
        if (c.terms.empty() && c.antonyms.empty()) continue;
        out.push_back(std::move(c));
    }
    mythes_->CleanUpAfterLookup(&meanings, count);
    return out;
}

std::vector<std::string> ThesaurusFile::BaseForms(const std::string& utf8) {
    std::vector<std::string> out;
    if (affPath_.empty()) return out;
    if (!stemmerTried_) {
        stemmerTried_ = true;
        stemmer_ = std::make_unique<Hunspell>(affPath_.c_str(), dicPath_.c_str());
    }
    std::string dictionaryEncoding = kits::IconvEncodingName(stemmer_->get_dict_encoding());
    std::optional<std::string> word = Recode(utf8, "UTF-8", dictionaryEncoding);
    if (!word) return out;
    for (const std::string& stem : stemmer_->stem(*word)) {
        std::optional<std::string> key = Recode(stem, dictionaryEncoding, encoding_);
        if (key && std::find(out.begin(), out.end(), *key) == out.end()) out.push_back(*key);
    }
    return out;
}

std::vector<Category> ThesaurusFile::Categories(const std::string& word, std::string* headword) {
    std::lock_guard lock(mutex_);
    if (!mythes_ || word.empty()) return {};
    std::optional<std::string> utf8 = Recode(word, charSet_, "UTF-8");
    if (!utf8) return {};
    std::string lower = LowerUtf8(*utf8);
    std::vector<std::string> keys;
    for (const std::string& form : {*utf8, lower})
        if (auto key = Recode(form, "UTF-8", encoding_)) keys.push_back(*key);
    size_t direct = keys.size();
    for (size_t i = 0; i < keys.size(); ++i) {
        std::vector<Category> found = Lookup(keys[i]);
        if (!found.empty()) {
            if (headword) *headword = Recode(keys[i], encoding_, charSet_).value_or(word);
            return found;
        }
        if (i + 1 == direct) {
            // Not listed as written: its base forms (houses: house).
            for (const std::string& form : {lower, *utf8})
                for (std::string& base : BaseForms(form))
                    if (std::find(keys.begin(), keys.end(), base) == keys.end()) keys.push_back(std::move(base));
        }
    }
    return {};
}

bool ThesaurusFile::LoadIndex() {
    if (indexLoaded_) return !index_.empty();
    indexLoaded_ = true;
    std::ifstream in(indexPath_, std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line) && index_.size() < static_cast<size_t>(kMaxIndexWords)) {
        size_t bar = line.find('|');
        if (bar == std::string::npos || bar == 0) continue;
        index_.push_back({line.substr(0, bar), std::atol(line.c_str() + bar + 1)});
    }
    return !index_.empty();
}

bool ThesaurusFile::EntriesSound(const std::string& key) {
    if (!LoadIndex()) return false;
    auto [first, last] = std::equal_range(index_.begin(), index_.end(), IndexEntry{key, 0},
                                          [](const IndexEntry& a, const IndexEntry& b) { return a.word < b.word; });
    if (first == last) return false;
    std::ifstream data(dataPath_, std::ios::binary);
    for (auto it = first; it != last; ++it) {
        std::string header;
        data.clear();
        if (it->offset < 0 || !data.seekg(it->offset) || !std::getline(data, header)) return false;
        if (header.compare(0, key.size() + 1, key + "|") != 0) return false;
        long meanings = std::atol(header.c_str() + key.size() + 1);
        if (meanings < 1 || meanings > kMaxMeanings) return false;
    }
    return true;
}

std::vector<std::pair<int, std::string>> ThesaurusFile::Suggestions(const std::string& word) {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<int, std::string>> out;
    if (!mythes_ || word.empty() || !LoadIndex()) return out;
    std::optional<std::string> utf8 = Recode(word, charSet_, "UTF-8");
    if (!utf8) return out;
    std::optional<std::string> key = Recode(LowerUtf8(*utf8), "UTF-8", encoding_);
    if (!key) return out;
    int limit = key->size() <= 4 ? 1 : 2;
    std::vector<std::pair<int, const std::string*>> nearby;
    for (const IndexEntry& e : index_) {
        if (e.word == *key) continue;
        int d = Distance(*key, e.word, limit);
        if (d <= limit) nearby.emplace_back(d, &e.word);
    }
    // Closest first; of equally close words, those of the same length.
    auto rank = [&](const std::pair<int, const std::string*>& x) {
        size_t n = x.second->size(), m = key->size();
        return std::make_pair(x.first, n > m ? n - m : m - n);
    };
    std::stable_sort(nearby.begin(), nearby.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    for (const auto& [d, w] : nearby) {
        if (out.size() >= kMaxSuggestions) break;
        std::optional<std::string> mine = Recode(*w, encoding_, charSet_);
        if (mine && std::none_of(out.begin(), out.end(), [&](const auto& x) { return x.second == *mine; }))
            out.emplace_back(d, std::move(*mine));
    }
    return out;
}

}  // namespace platform::thesaurus
