// Streams over global memory: reading, writing past the end, seeking,
// clones sharing the block, and the block handed back.
#include <objidl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

LARGE_INTEGER Offset(long long v) {
    LARGE_INTEGER li;
    li.QuadPart = v;
    return li;
}

}  // namespace

TEST(HGlobalStream, WritesGrowTheBlockAndReadsStopAtTheEnd) {
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG done = 0;
    ASSERT_EQ(stream->Write("hello world", 11, &done), S_OK);
    EXPECT_EQ(done, 11u);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 11u);
    EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));

    ULARGE_INTEGER at{};
    ASSERT_EQ(stream->Seek(Offset(-5), STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, 6u);
    char buffer[16] = {};
    ASSERT_EQ(stream->Read(buffer, sizeof buffer, &done), S_OK);
    EXPECT_EQ(done, 5u);  // a short read at the end is not an error
    EXPECT_EQ(std::string(buffer, done), "world");
    EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

    // Writing past the end leaves the gap inside the stream.
    ASSERT_EQ(stream->Seek(Offset(20), STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    stream->Stat(&stat, STATFLAG_NONAME);
    EXPECT_EQ(stat.cbSize.QuadPart, 21u);

    HGLOBAL memory = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &memory), S_OK);
    ASSERT_NE(memory, nullptr);
    EXPECT_GE(GlobalSize(memory), 21u);
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    EXPECT_EQ(std::memcmp(bytes, "hello world", 11), 0);
    EXPECT_EQ(bytes[20], '!');
    GlobalUnlock(memory);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(HGlobalStream, ExistingBlocksClonesAndInterfaces) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(memory), "abcd", 4);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(memory, FALSE, &stream), S_OK);
    char two[2];
    ASSERT_EQ(stream->Read(two, 2, nullptr), S_OK);

    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    char rest[4] = {};
    ULONG done = 0;
    ASSERT_EQ(clone->Read(rest, 4, &done), S_OK);  // the clone starts at the same place
    EXPECT_EQ(std::string(rest, done), "cd");
    ASSERT_EQ(clone->Write("EF", 2, nullptr), S_OK);
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    EXPECT_EQ(stat.cbSize.QuadPart, 6u);  // they share the block and its size

    ISequentialStream* sequential = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_ISequentialStream, reinterpret_cast<void**>(&sequential)), S_OK);
    sequential->Release();
    void* other = nullptr;
    const IID unknownInterface = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(stream->QueryInterface(unknownInterface, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    clone->Release();
    stream->Release();
    // Not deleted on release: the block is the caller's, grown by the clone.
    EXPECT_NE(GlobalFlags(memory), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(0x1234), FALSE, &stream), E_INVALIDARG);
    GlobalFree(memory);
}
