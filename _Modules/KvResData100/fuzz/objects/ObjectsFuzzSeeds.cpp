// The seed inputs of the stored classes' fuzz target: for each class, its
// pick byte and a stored object of it (the collections of object pointers
// holding objects of the other classes, a reference and a null among
// them), then the same cut short.
#include "ObjectsFuzz.h"

#include "../ArchiveFuzz.h"

namespace objects_fuzz {

int WriteSeedCorpus(const char* dir) {
    using namespace archive_fuzz;
    const std::filesystem::path folder = SeedFolder(dir);
    const auto& classes = StoredClasses();
    int n = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        Bytes seed{static_cast<BYTE>(i)};
        const Bytes stored = classes[i].sample();
        seed.insert(seed.end(), stored.begin(), stored.end());
        n += WriteSeed(folder, classes[i].name, seed);
        if (seed.size() > 4) n += WriteSeed(folder, std::string(classes[i].name) + "-cut", Cut(seed, seed.size() / 2));
    }
    return n;
}

}  // namespace objects_fuzz
