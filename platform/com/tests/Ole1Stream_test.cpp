// The OLE 1 stream form of an embedded object's storage and back.
#include <ole2.h>

#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using storage_test::kCreate;

// {1A2B3C4D-0001-0002-0003-000405060708}
constexpr CLSID kOle1TestClass = {0x1a2b3c4d, 0x0001, 0x0002, {0x00, 0x03, 0x00, 0x04, 0x05, 0x06, 0x07, 0x08}};

// An OLE 1 stream over a byte vector; puts fail once `putLimit` bytes went.
struct VectorOleStream : OLESTREAM {
    std::vector<unsigned char> bytes;
    size_t readAt = 0;
    size_t putLimit = SIZE_MAX;

    VectorOleStream() { lpstbl = &table; }
    static DWORD CALLBACK Get(LPOLESTREAM self, void* data, DWORD size) {
        auto* s = static_cast<VectorOleStream*>(self);
        const size_t n = std::min<size_t>(size, s->bytes.size() - s->readAt);
        std::memcpy(data, s->bytes.data() + s->readAt, n);
        s->readAt += n;
        return static_cast<DWORD>(n);
    }
    static DWORD CALLBACK Put(LPOLESTREAM self, const void* data, DWORD size) {
        auto* s = static_cast<VectorOleStream*>(self);
        if (s->bytes.size() + size > s->putLimit) return 0;
        const auto* p = static_cast<const unsigned char*>(data);
        s->bytes.insert(s->bytes.end(), p, p + size);
        return size;
    }
    OLESTREAMVTBL table{Get, Put};
};

IStorage* MemoryStorage() {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, kCreate, 0, &storage), S_OK);
    bytes->Release();
    return storage;
}

uint32_t WordAt(const std::vector<unsigned char>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t{bytes[at + 3]} << 24);
}

TEST(Ole1StreamTest, AStorageMakesTheRoundTripWithItsClassAndStreams) {
    IStorage* source = MemoryStorage();
    ASSERT_EQ(WriteClassStg(source, kOle1TestClass), S_OK);
    const std::vector<BYTE> contents = storage_test::Pattern(3000, 5);
    storage_test::WriteStream(source, u"Contents", contents);
    VectorOleStream ole;
    ASSERT_EQ(OleConvertIStorageToOLESTREAM(source, &ole), S_OK);
    // Version, embedded, the class as its CLSID text (no ProgID registered).
    EXPECT_EQ(WordAt(ole.bytes, 0), 0x501u);
    EXPECT_EQ(WordAt(ole.bytes, 4), 2u);
    EXPECT_EQ(WordAt(ole.bytes, 8), 39u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ole.bytes.data() + 12)),
              "{1A2B3C4D-0001-0002-0003-000405060708}");

    IStorage* target = MemoryStorage();
    ASSERT_EQ(OleConvertOLESTREAMToIStorage(&ole, target, nullptr), S_OK);
    EXPECT_EQ(ole.readAt, ole.bytes.size());
    CLSID clsid{};
    ASSERT_EQ(ReadClassStg(target, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, kOle1TestClass));
    EXPECT_EQ(storage_test::ReadStream(target, u"Contents"), contents);
    target->Release();

    // A put that fails, and streams that are not embedded objects.
    VectorOleStream cut;
    cut.putLimit = 100;
    EXPECT_EQ(OleConvertIStorageToOLESTREAM(source, &cut), CONVERT10_E_OLESTREAM_PUT);
    source->Release();
    VectorOleStream linked;
    linked.bytes = {0x01, 0x05, 0, 0, 0x01, 0, 0, 0};
    IStorage* other = MemoryStorage();
    EXPECT_EQ(OleConvertOLESTREAMToIStorage(&linked, other, nullptr), CONVERT10_E_OLESTREAM_FMT);
    VectorOleStream shortened;
    shortened.bytes = {0x01, 0x05, 0, 0, 0x02, 0, 0, 0, 0x05, 0, 0};
    EXPECT_EQ(OleConvertOLESTREAMToIStorage(&shortened, other, nullptr), CONVERT10_E_OLESTREAM_GET);
    other->Release();
}

TEST(Ole1StreamTest, OleOneNativeDataIsKeptInItsOwnStream) {
    VectorOleStream ole;
    const char name[] = "{1A2B3C4D-0001-0002-0003-000405060708}";
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) ole.bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    word(0x501);
    word(2);
    word(sizeof name);
    ole.bytes.insert(ole.bytes.end(), name, name + sizeof name);
    word(0);
    word(0);
    word(5);
    for (unsigned char c : {'h', 'e', 'l', 'l', 'o'}) ole.bytes.push_back(c);
    IStorage* target = MemoryStorage();
    ASSERT_EQ(OleConvertOLESTREAMToIStorage(&ole, target, nullptr), S_OK);
    CLSID clsid{};
    ASSERT_EQ(ReadClassStg(target, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, kOle1TestClass));
    const std::vector<BYTE> native = storage_test::ReadStream(target, u"\x01Ole10Native");
    EXPECT_EQ(native, (std::vector<BYTE>{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}));
    target->Release();
}

}  // namespace
