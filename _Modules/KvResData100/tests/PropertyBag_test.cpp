// The word-keyed property bag: its saved form byte for byte, the value
// encodings of its three key spaces, and loads of damaged bags.
#include <KvMapWordToThings.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ArchiveBytes.h"

namespace {

using namespace archive_bytes;

TEST(PropertyBag, SavedFormsOfSmallBags) {
    CKvMapWordToThings empty;
    EXPECT_EQ(Store(empty), (Bytes{1, 0, 2, 0, 0, 0, 0, 0, 0, 0}));

    CKvMapWordToThings version;
    version.SetAt(0, 2);
    EXPECT_EQ(Store(version), (Bytes{1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0}));

    // Every section, entries in ascending key order.
    CKvMapWordToThings full;
    full.SetAt(7, CString("ab"));
    full.SetAt(3, CString(""));
    full.SetAt(9, -2);
    full.SetAt(1, (unsigned char)200);
    BYTE blob[] = {0xDE, 0xAD};
    full.SetAt(5, blob, 2);
    full.SetAt(4, nullptr, 0);
    Bytes expected = Builder()
                         .Word(1)
                         .Word(2).Word(2).Word(3).Str("").Word(7).Str("ab")
                         .Word(2).Word(1).Dword(200).Word(9).Dword(0xFFFFFFFE)
                         .Word(2).Word(4).Dword(0).Word(5).Dword(2).Byte(0xDE).Byte(0xAD);
    EXPECT_EQ(Store(full), expected);

    CKvMapWordToThings loaded;
    ASSERT_EQ(Load(loaded, expected), kLoaded);
    EXPECT_EQ(Store(loaded), expected);
}

TEST(PropertyBag, StringLengthPrefixes) {
    struct Row {
        size_t length;
        Bytes prefix;
    } rows[] = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Row& r : rows) {
        CKvMapWordToThings bag;
        bag.SetAt(1, CString(std::string(r.length, 'x').c_str()));
        Bytes bytes = Store(bag);
        Bytes prefix(bytes.begin() + 8, bytes.begin() + 8 + r.prefix.size());
        EXPECT_EQ(prefix, r.prefix) << r.length;
        EXPECT_EQ(bytes.size(), 8 + r.prefix.size() + r.length + 4) << r.length;
        CKvMapWordToThings loaded;
        ASSERT_EQ(Load(loaded, bytes), kLoaded) << r.length;
        CString text;
        ASSERT_TRUE(loaded.Lookup(1, text));
        EXPECT_EQ((size_t)text.GetLength(), r.length);
    }
}

TEST(PropertyBag, WideStringsAreReadAsAnsi) {
    // FF FE FF, a length of 2, then "é" and "A" as UTF-16.
    Bytes bytes = Builder()
                      .Word(1).Word(2).Word(1).Word(4)
                      .Byte(0xFF).Word(0xFFFE).Byte(2).Word(0xE9).Word('A')
                      .Word(0).Word(0);
    CKvMapWordToThings bag;
    ASSERT_EQ(Load(bag, bytes), kLoaded);
    CString text;
    ASSERT_TRUE(bag.Lookup(4, text));
    EXPECT_STREQ(text, "\xE9" "A");
}

TEST(PropertyBag, FloatsAreTheirFixedText) {
    // A locale with a decimal comma must not change the stored text.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    CKvMapWordToThings bag;
    bag.SetAt(3, 0.1f);
    CString text;
    ASSERT_TRUE(bag.Lookup(3, text));
    EXPECT_STREQ(text, "0.100000");
    float f = 0;
    ASSERT_TRUE(bag.Lookup(3, f));
    EXPECT_NEAR(f, 0.1f, 1e-6);
    bag.SetAt(3, 1.5f);
    bag.Lookup(3, text);
    EXPECT_STREQ(text, "1.500000");

    // A string under the key reads as a float, and a float replaces it.
    bag.SetAt(4, CString("2.25xyz"));
    ASSERT_TRUE(bag.Lookup(4, f));
    EXPECT_FLOAT_EQ(f, 2.25f);
    bag.SetAt(4, -3.0f);
    bag.Lookup(4, text);
    EXPECT_STREQ(text, "-3.000000");

    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PropertyBag, IntegerKindsShareOneKeySpace) {
    CKvMapWordToThings bag;
    bag.SetAt(1, (char)-1);
    bag.SetAt(2, (unsigned char)255);
    int i = 0;
    ASSERT_TRUE(bag.Lookup(1, i));
    EXPECT_EQ(i, -1);
    ASSERT_TRUE(bag.Lookup(2, i));
    EXPECT_EQ(i, 255);
    for (WORD key : {1, 2}) {
        unsigned char b = 0;
        char c = 0;
        ASSERT_TRUE(bag.Lookup(key, b));
        ASSERT_TRUE(bag.Lookup(key, c));
        EXPECT_EQ(b, 0xFF);
        EXPECT_EQ((unsigned char)c, 0xFF);
    }
    // An int then a long under one key leave one entry holding the long.
    bag.SetAt(5, 10);
    bag.SetAt(5, 20L);
    long l = 0;
    ASSERT_TRUE(bag.Lookup(5, l));
    EXPECT_EQ(l, 20);
    EXPECT_EQ(Store(bag).size(), 10u + 3 * 6);

    // Misses leave the output alone.
    int preset = 77;
    EXPECT_FALSE(bag.Lookup(99, preset));
    EXPECT_EQ(preset, 77);
}

TEST(PropertyBag, TheThreeKeySpacesAreApartAndRemoveKeyEmptiesAll) {
    CKvMapWordToThings bag;
    bag.SetAt(1, CString("text"));
    bag.SetAt(1, 5);
    BYTE blob[] = {1, 2, 3};
    bag.SetAt(1, blob, 3);
    CString text;
    int i = 0;
    BYTE out[3] = {};
    EXPECT_TRUE(bag.Lookup(1, text));
    EXPECT_TRUE(bag.Lookup(1, i));
    EXPECT_TRUE(bag.Lookup(1, out, 3));
    bag.RemoveKey(1);
    EXPECT_FALSE(bag.Lookup(1, text));
    EXPECT_FALSE(bag.Lookup(1, i));
    EXPECT_FALSE(bag.Lookup(1, out, 3));
    EXPECT_EQ(Store(bag).size(), 10u);
}

TEST(PropertyBag, BlobsRoundTripAndCopyNoMoreThanStored) {
    CKvMapWordToThings bag;
    BYTE blob[] = {9, 8, 7, 6};
    bag.SetAt(2, blob, 4);
    bag.SetAt(3, nullptr, 0);
    CKvMapWordToThings loaded;
    ASSERT_EQ(Load(loaded, Store(bag)), kLoaded);
    BYTE out[6] = {0, 0, 0, 0, 0x55, 0x55};
    ASSERT_TRUE(loaded.Lookup(2, out, 6));
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{9, 8, 7, 6, 0x55, 0x55}));
    BYTE two[2] = {};
    ASSERT_TRUE(loaded.Lookup(2, two, 2));
    EXPECT_EQ(two[1], 8);
    EXPECT_FALSE(loaded.Lookup(2, nullptr, 4));
    BYTE none = 0x33;
    EXPECT_TRUE(loaded.Lookup(3, &none, 1));
    EXPECT_EQ(none, 0x33);
}

TEST(PropertyBag, LoadingReplacesStringsAndAddsToTheOtherSections) {
    CKvMapWordToThings bag;
    bag.SetAt(1, CString("old"));
    bag.SetAt(2, 2);
    Bytes bytes = Builder().Word(1).Word(2).Word(2).Word(3).Str("a").Word(3).Str("b")
                .Word(2).Word(4).Dword(1).Word(4).Dword(9).Word(0);
    ASSERT_EQ(Load(bag, bytes), kLoaded);
    CString text;
    EXPECT_FALSE(bag.Lookup(1, text));
    ASSERT_TRUE(bag.Lookup(3, text));
    EXPECT_STREQ(text, "b");  // a repeated key keeps the last
    int i = 0;
    ASSERT_TRUE(bag.Lookup(2, i));
    ASSERT_TRUE(bag.Lookup(4, i));
    EXPECT_EQ(i, 9);
}

TEST(PropertyBag, VersionsAndDamagedBagsRaiseTheArchiveException) {
    const Bytes good = Builder().Word(1).Word(2).Word(1).Word(1).Str("abc").Word(1).Word(0).Dword(2)
                           .Word(1).Word(6).Dword(3).Byte(1).Byte(2).Byte(3);
    struct Row {
        const char* name;
        Bytes bytes;
        int cause;
    } rows[] = {
        {"bag version 2", Builder().Word(2).Word(2).Word(0).Word(0).Word(0), CArchiveException::genericException},
        {"bag version 0", Builder().Word(0).Word(2).Word(0).Word(0).Word(0), CArchiveException::genericException},
        {"string map version 3", Builder().Word(1).Word(3).Word(0).Word(0).Word(0),
         CArchiveException::genericException},
        {"string map version 0", Builder().Word(1).Word(0).Word(0).Word(0).Word(0), kLoaded},
        {"string map version 1", Builder().Word(1).Word(1).Word(0).Word(0).Word(0), kLoaded},
        {"huge string count", Builder().Word(1).Word(2).Word(0xFFFF).Word(0), CArchiveException::endOfFile},
        {"huge string length", Builder().Word(1).Word(2).Word(1).Word(0).Byte(0xFF).Word(0xFFFF).Dword(0x7FFFFFFF),
         CArchiveException::endOfFile},
        {"huge integer count", Builder().Word(1).Word(2).Word(0).Word(0xFFFF).Dword(0), CArchiveException::endOfFile},
        {"huge blob length", Builder().Word(1).Word(2).Word(0).Word(0).Word(1).Word(0).Dword(0xFFFFFFF0),
         CArchiveException::endOfFile},
        {"good", good, kLoaded},
    };
    for (const Row& r : rows) {
        CKvMapWordToThings bag;
        EXPECT_EQ(Load(bag, r.bytes), r.cause) << r.name;
    }
    for (const Bytes& cut : Truncations(good)) {
        CKvMapWordToThings bag;
        EXPECT_EQ(Load(bag, cut), CArchiveException::endOfFile) << cut.size();
    }
}

TEST(PropertyBag, TheStringMapAloneIsAKeyToStringMap) {
    CKvMapWordToStr map;
    map.SetAt(10, "ten");
    map.SetAt(10, "TEN");
    map.SetAt(11, "eleven");
    CString text = "preset";
    EXPECT_FALSE(map.Lookup(12, text));
    EXPECT_STREQ(text, "preset");
    ASSERT_TRUE(map.Lookup(10, text));
    EXPECT_STREQ(text, "TEN");
    EXPECT_EQ(Store(map), (Bytes)Builder().Word(2).Word(2).Word(10).Str("TEN").Word(11).Str("eleven"));
    map.RemoveKey(10);
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_TRUE(RUNTIME_CLASS(CKvMapWordToStr)->IsDerivedFrom(RUNTIME_CLASS(CMapWordToPtr)));
    EXPECT_EQ(RUNTIME_CLASS(CKvMapWordToThings)->m_wSchema, 1u);
}

}  // namespace
