// Helpers shared by the structured storage tests: patterned stream bytes,
// whole-stream reads and writes, and a scratch folder.
#pragma once
#include <coml2api.h>
#include <objbase.h>

#include <gtest/gtest.h>
#include <platform/test_folder.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace storage_test {

// Creates a new storage or stream for reading and writing, replacing one
// of the same name.
inline constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Bytes that differ with position and with the seed, so that a misplaced
// sector shows.
inline std::vector<BYTE> Pattern(size_t size, unsigned seed) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return bytes;
}

inline void WriteStream(IStorage* storage, const char16_t* name, const std::vector<BYTE>& bytes) {
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    ULONG done = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &done), S_OK);
    EXPECT_EQ(done, bytes.size());
    stream->Release();
}

inline std::vector<BYTE> ReadStream(IStorage* storage, const char16_t* name) {
    IStream* stream = nullptr;
    EXPECT_EQ(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
    if (!stream) return {};
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG done = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &done), S_OK);
    EXPECT_EQ(done, bytes.size());
    stream->Release();
    return bytes;
}

// A fresh folder for the running test's files: the folder of the test
// before goes when a test asks for its own, the last one when the process
// ends.
inline std::filesystem::path ScratchDir() {
    struct Current {
        const ::testing::TestInfo* test = nullptr;
        std::optional<platform::testing::ScratchFolder> folder;
    };
    static Current current;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!current.folder || current.test != test) {
        current.folder.reset();
        current.folder.emplace("stg_test");
        current.test = test;
    }
    return current.folder->Path();
}

inline std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace storage_test
