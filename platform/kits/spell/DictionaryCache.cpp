#include "DictionaryCache.h"

#include "CharSet.h"
#include "../common/WordListFiles.h"

#include <hunspell.hxx>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <map>

namespace platform::spell {

namespace {

using kits::ReadableFile;

// Dictionaries kept loaded after their last lexicon closed.
constexpr size_t kKeptUnused = 4;

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Dictionary>> loaded;
    std::list<std::string> recent;  // most recently asked first
};

Cache& TheCache() {
    static Cache* cache = new Cache;  // lives to the end of the process
    return *cache;
}

void Trim(Cache& cache) {
    size_t unused = 0;
    for (auto it = cache.recent.begin(); it != cache.recent.end();) {
        auto found = cache.loaded.find(*it);
        if (found != cache.loaded.end() && found->second.use_count() == 1 && ++unused > kKeptUnused) {
            cache.loaded.erase(found);
            it = cache.recent.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

Dictionary::Dictionary(const std::string& aff, const std::string& dic)
    : hunspell_(std::make_unique<Hunspell>(aff.c_str(), dic.c_str())),
      encoding_(IconvEncodingName(hunspell_->get_dict_encoding())) {}

Dictionary::~Dictionary() = default;

bool Dictionary::Spell(const std::string& word) {
    std::lock_guard lock(mutex_);
    return hunspell_->spell(word);
}

std::vector<std::string> Dictionary::Suggest(const std::string& word) {
    std::lock_guard lock(mutex_);
    return hunspell_->suggest(word);
}

std::vector<std::string> Dictionary::Stems(const std::string& word) {
    std::lock_guard lock(mutex_);
    return hunspell_->stem(word);
}

bool ValidDictionaryName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

std::shared_ptr<Dictionary> LoadDictionary(const std::string& name) {
    if (!ValidDictionaryName(name)) return nullptr;
    std::string base = kits::HunspellFolder() + "/" + name;
    std::string aff = base + ".aff", dic = base + ".dic";
    if (!ReadableFile(aff) || !ReadableFile(dic)) return nullptr;
    char* real = realpath(dic.c_str(), nullptr);
    std::string key = (real ? std::string(real) : dic) + "|" + aff;
    std::free(real);

    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.recent.remove(key);
    cache.recent.push_front(key);
    auto& slot = cache.loaded[key];
    if (!slot) slot = std::make_shared<Dictionary>(aff, dic);
    std::shared_ptr<Dictionary> result = slot;
    Trim(cache);
    return result;
}

}  // namespace platform::spell
