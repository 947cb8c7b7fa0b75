// What the content model's fuzz targets share: loading an object from the
// input through an archive and storing it again (with the tests' archive
// helpers), and writing seed files.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../tests/ArchiveBytes.h"

namespace archive_fuzz {

using Bytes = archive_bytes::Bytes;

// Inputs beyond this are not tried: the stored forms are small.
constexpr size_t kMaxInput = 1 << 20;

using archive_bytes::Store;

// Loads `object` from the bytes; true when it loaded, false when it raised
// one of the class library's exceptions.  Anything else (a crash, a C++
// exception such as a failed huge allocation) ends the run.
template <class Object>
bool LoadFrom(Object& object, Bytes bytes) {
    return archive_bytes::Load(object, std::move(bytes)) == archive_bytes::kLoaded;
}

// What was loaded must store, load again and store to the same bytes.
template <class Object>
void CheckStoresStably(Object& loaded) {
    const Bytes once = Store(loaded);
    Object again;
    if (!LoadFrom(again, once)) std::abort();
    if (Store(again) != once) std::abort();
}

// The seed folder, created when missing.
inline std::filesystem::path SeedFolder(const char* dir) {
    const std::filesystem::path folder(dir);
    std::filesystem::create_directories(folder);
    return folder;
}

inline int WriteSeed(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    return out ? 1 : 0;
}

// The seed cut short, and with one byte changed.
inline Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size < bytes.size() ? size : bytes.size());
    return bytes;
}
inline Bytes Poke(Bytes bytes, size_t at, uint8_t value) {
    if (at < bytes.size()) bytes[at] = value;
    return bytes;
}

}  // namespace archive_fuzz
