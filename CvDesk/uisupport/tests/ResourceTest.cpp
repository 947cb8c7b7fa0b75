/*
 * Checks finding and loading resources, and what is built on them: text, memory streams, decoded
 * images and version strings, along with module loading and GDI+ start-up. The resources are taken
 * from the running program itself, and id 999 serves as one that does not exist. Many cases first
 * fill the output with a known value, to show whether a failing call leaves it, clears it or
 * replaces it.
 */
#include "uisupport_test_resource.h"

#include <uisupport/FileVersion.h>
#include <uisupport/GdiPlusInstance.h>
#include <uisupport/Library2.h>
#include <uisupport/Stream.h>
#include <uisupport/TransparentDIBSection.h>
#include <uisupport/WindowsResource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>


namespace {

// A null name yields the module of the running program. The call adds no reference, so nothing has
// to be freed.
HINSTANCE Self() {
    return ::GetModuleHandleA(nullptr);
}

}  // namespace

TEST(WindowsResource, NamesAndTypesAsTheResourceFunctionsTakeThem) {
    const CWindowsResource png(Self(), IDR_KEY_PNG, "PNG");
    // An integer name is an id packed into a pointer, so it is compared as a pointer; reading it
    // as a string would follow an invalid address.
    EXPECT_EQ(png.GetName(), MAKEINTRESOURCEA(IDR_KEY_PNG));
    EXPECT_STREQ(png.GetType(), "PNG");
    EXPECT_EQ(png.GetInstanceHandle(), Self());
    EXPECT_EQ(png.GetID(), static_cast<UINT>(IDR_KEY_PNG));
    EXPECT_NE(png.Find(), nullptr);
    EXPECT_NE(png.Load(), nullptr);
    // This is the length of the embedded image, so replacing that image changes the number.
    EXPECT_EQ(png.GetSize(), 82u);

    const CWindowsResource bitmap(Self(), IDB_STRIP, RT_BITMAP);
    EXPECT_EQ(bitmap.GetType(), RT_BITMAP);
    EXPECT_NE(bitmap.Find(), nullptr);

    const CWindowsResource missing(Self(), 999, "PNG");
    EXPECT_EQ(missing.Find(), nullptr);
    EXPECT_EQ(missing.Load(), nullptr);
    EXPECT_EQ(missing.GetSize(), 0u);

    CWindowsResource copy;
    copy = png;
    // Comparing keys covers module, id and type in one go.
    EXPECT_EQ(copy.GetKey(), png.GetKey());
    CWindowsResource constructed(png);
    EXPECT_EQ(constructed.GetKey(), png.GetKey());
}

TEST(WindowsResource, Keys) {
    // The module handle differs between runs, so its decimal form is worked out here and set into
    // the expected keys.
    const CString self = [] {
        CString s;
        s.Format("%lld", static_cast<long long>(reinterpret_cast<INT_PTR>(Self())));
        return s;
    }();
    struct Case {
        CWindowsResource resource;
        CString key;
    };
    // In these rows a key holds the module, an empty part, the id, the type name and the numeric
    // type, joined by dashes. A named type leaves the number 0, and a numeric type leaves the name
    // empty, as with RT_BITMAP, which is 2. Case is kept, so "PNG" and "png" give different keys.
    const Case cases[] = {
        {CWindowsResource(), "res-0--0--0"},
        {CWindowsResource(Self(), 5, "PNG"), "res-" + self + "--5-PNG-0"},
        {CWindowsResource(Self(), 5, "png"), "res-" + self + "--5-png-0"},
        {CWindowsResource(Self(), 7, RT_BITMAP), "res-" + self + "--7--2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.resource.GetKey(), c.key);
}

TEST(WindowsResource, ClearKeepsTheTypeName) {
    CWindowsResource png(Self(), IDR_KEY_PNG, "PNG");
    png.Clear();
    EXPECT_STREQ(png.GetType(), "PNG");
    EXPECT_EQ(png.GetInstanceHandle(), nullptr);
    EXPECT_EQ(png.GetID(), 0u);
    // The kept type name still shows in the key, so a cleared object does not have the same key as
    // a default one.
    EXPECT_EQ(png.GetKey(), CString("res-0--0-PNG-0"));

    CWindowsResource bitmap(Self(), IDB_STRIP, RT_BITMAP);
    bitmap.Clear();
    EXPECT_STREQ(bitmap.GetType(), "") << "a cleared numeric type falls back to the empty type name";
}

TEST(WindowsResource, LoadTextEndsAtTheFirstZeroByte) {
    CString text = "earlier";
    // The resource is longer than its text; the 15 characters before the first zero byte replace
    // the earlier content.
    EXPECT_TRUE(CWindowsResource(Self(), IDR_TEXT, "TEXT").LoadText(&text));
    EXPECT_EQ(text, CString("Hello, resource"));

    text = "earlier";
    EXPECT_FALSE(CWindowsResource(Self(), 999, "TEXT").LoadText(&text));
    // A failed load empties the string instead of leaving the old text in it.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(CWindowsResource(Self(), IDR_TEXT, "TEXT").LoadText(nullptr));
}

TEST(ResourceStream, CopiesTheResourceIntoMovableMemoryAndReadsFromItsStart) {
    CStream stream;
    EXPECT_FALSE(stream.LoadFromResource(Self(), MAKEINTRESOURCEA(999), "PNG"));
    EXPECT_EQ(stream.GetStream(), nullptr);

    ASSERT_TRUE(stream.LoadFromResource(Self(), MAKEINTRESOURCEA(IDR_TEXT), "TEXT"));
    ASSERT_NE(stream.GetStream(), nullptr);
    EXPECT_EQ(::GlobalFlags(stream.GetMemory()) & GMEM_DISCARDED, 0u);
    // One byte more than is read, and all zero, so the 5 bytes end up as a terminated string.
    char bytes[6] = {};
    ULONG read = 0;
    ASSERT_EQ(stream.GetStream()->Read(bytes, 5, &read), S_OK);
    EXPECT_EQ(read, 5u);
    EXPECT_STREQ(bytes, "Hello");
    // Loading again replaces the stream and starts at 0 again.
    ASSERT_TRUE(stream.LoadFromResource(Self(), MAKEINTRESOURCEA(IDR_TEXT), "TEXT"));
    ASSERT_EQ(stream.GetStream()->Read(bytes, 5, &read), S_OK);
    EXPECT_STREQ(bytes, "Hello");
}

TEST(ResourceStream, StoredFormIsTheHeaderMapThenTheBytes) {
    CStream stream;
    ASSERT_TRUE(stream.LoadFromResource(Self(), MAKEINTRESOURCEA(IDR_TEXT), "TEXT"));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stream.Serialize(ar);
    }
    const ULONGLONG length = file.GetLength();
    // A 2-byte count, two pairs of 4-byte key and value, then the 36 resource bytes.
    ASSERT_EQ(length, 2u + 16u + 36u);
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    // Count 2, then key 1 with the value 36, the length, then key 0 with the value 1, the version.
    const BYTE header[18] = {2, 0, 1, 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof header), 0);
    // Sixteen bytes take in the 15 characters and the zero after them.
    EXPECT_EQ(std::memcmp(bytes.data() + 18, "Hello, resource", 16), 0);

    // Pairs in the other order, and a version that is ignored.
    const BYTE swapped[] = {2, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    // Here key 0 holds 9 and key 1 holds 3, so the reader must go by key and not by position to
    // find the three bytes. The const_cast suits CMemFile's parameter; loading does not write to
    // the array.
    CMemFile in(const_cast<BYTE*>(swapped), sizeof swapped);
    CStream loaded;
    {
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetStream(), nullptr) << "reading opens no stream";
    ASSERT_NE(loaded.GetMemory(), nullptr);
    EXPECT_EQ(::GlobalSize(loaded.GetMemory()), 3u);
    const void* block = ::GlobalLock(loaded.GetMemory());
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    ::GlobalUnlock(loaded.GetMemory());

    // A length beyond the end of the archive throws and allocates nothing.
    const BYTE truncated[] = {2, 0, 1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x'};
    // The header promises 100 bytes and a single one follows.
    CMemFile shortFile(const_cast<BYTE*>(truncated), sizeof truncated);
    CArchive ar(&shortFile, CArchive::load);
    CStream bad;
    bool threw = false;
    try {
        bad.Serialize(ar);
    } catch (CArchiveException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(bad.GetMemory(), nullptr);
}

TEST(ImageDecode, ChoosesTheDecoderByTypeOrKind) {
    struct Case {
        const char* what;
        UINT id;
        LPCSTR type;
        // Zero chooses the decoder by resource type, ignoring case. 1, 2 and 3 choose one whatever
        // the type says, so a "GIF" resource decodes with 3. With 7 nothing is decoded.
        int kind;
        CSize size;  // (1, 1): the earlier image stays; (0, 0): left empty
    };
    const Case cases[] = {
        {"lower-case jpeg", IDR_TINY_JPEG, "jpeg", 0, CSize(16, 8)},
        {"mixed-case Png", IDR_KEY_PNG, "Png", 0, CSize(4, 4)},
        {"bitmap type", IDB_STRIP, RT_BITMAP, 0, CSize(80, 16)},
        {"GIF type: no decoder", IDR_KEY_AS_GIF, "GIF", 0, CSize(1, 1)},
        {"icon type: no decoder", IDB_STRIP, RT_ICON, 0, CSize(1, 1)},
        {"JPEG kind for a PNG", IDR_KEY_PNG, "PNG", 2, CSize(4, 4)},
        {"PNG kind for a GIF type", IDR_KEY_AS_GIF, "GIF", 3, CSize(4, 4)},
        {"bitmap kind for a bitmap", IDB_STRIP, RT_BITMAP, 1, CSize(80, 16)},
        {"unknown kind", IDR_KEY_PNG, "PNG", 7, CSize(1, 1)},
        {"missing PNG", 999, "PNG", 0, CSize(0, 0)},
        {"missing bitmap", 999, RT_BITMAP, 0, CSize(0, 0)},
        {"PNG bytes that are no JPEG", IDR_TEXT, "JPEG", 0, CSize(0, 0)},
    };
    for (const Case& c : cases) {
        CTransparentDIBSection image;
        CDibSection earlier;
        // A 1 x 1 image is in place beforehand, so the final size tells three outcomes apart:
        // replaced, kept or emptied. Detach hands the bitmap over, leaving it with one owner.
        ASSERT_TRUE(earlier.Create(1, 1));
        image.Attach(earlier.Detach());
        image.LoadFromResource(CWindowsResource(Self(), c.id, c.type), RGB(1, 2, 3), c.kind);
        EXPECT_EQ(image.GetSize(), c.size) << c.what;
        EXPECT_EQ(image.GetTransparentColor(), RGB(1, 2, 3)) << c.what << ": the colour is stored whatever follows";
    }
}

TEST(ImageDecode, PixelsOfEachFormat) {
    CTransparentDIBSection jpeg;
    jpeg.LoadFromResource(CWindowsResource(Self(), IDR_TINY_JPEG, "JPEG"), CTransparentDIBSection::NoTransparency, 0);
    // The two samples lie in the left and right halves of the 16 x 8 image. JPEG is lossy, so its
    // colours are compared within 3, while the PNG and bitmap pixels below must match exactly.
    const COLORREF dark = jpeg.GetPixel(3, 3);
    const COLORREF light = jpeg.GetPixel(12, 4);
    EXPECT_NEAR(GetRValue(dark), 32, 3);
    EXPECT_NEAR(GetGValue(dark), 32, 3);
    EXPECT_NEAR(GetRValue(light), 224, 3);

    CTransparentDIBSection png;
    png.LoadFromResource(CWindowsResource(Self(), IDR_KEY_PNG, "PNG"), CTransparentDIBSection::NoTransparency, 0);
    EXPECT_EQ(png.GetPixel(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(png.GetPixel(2, 2), RGB(0, 128, 0));

    CTransparentDIBSection bitmap;
    bitmap.LoadFromResource(CWindowsResource(Self(), IDB_STRIP, RT_BITMAP), CTransparentDIBSection::NoTransparency, 0);
    EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(255, 0, 0));
    // The last pixel of the 80 x 16 strip, which would be wrong if rows or columns were shifted or
    // flipped.
    EXPECT_EQ(bitmap.GetPixel(79, 15), RGB(0, 255, 255));
}

TEST(FileVersion, ReadsTheUsEnglishBlockWhenThereIsNoTranslationTable) {
    CString value = "unchanged";
    ASSERT_TRUE(GetModuleVersionString("FileVersion", value, Self()));
    EXPECT_EQ(value, CString("1.2.3.4"));
    ASSERT_TRUE(GetModuleVersionString("LegalCopyright", value, Self()));
    EXPECT_EQ(value, CString("Test copyright"));

    // Set once and checked after all the failing calls, since none of them may touch the output.
    value = "unchanged";
    EXPECT_FALSE(GetModuleVersionString("Comments", value, Self()));
    EXPECT_FALSE(GetModuleVersionString(nullptr, value, Self()));
    EXPECT_FALSE(GetModuleVersionString("FileVersion", value, nullptr));
    EXPECT_FALSE(GetFileVersionString("FileVersion", value, nullptr));
    EXPECT_FALSE(GetFileVersionString("FileVersion", value, "/no/such/file.dll"));
    // Longer than MAX_PATH, which is 260, so a path of this length must be refused and not overrun
    // a buffer of that size.
    const std::string longPath(300, 'a');
    EXPECT_FALSE(GetFileVersionString("FileVersion", value, longPath.c_str()));
    EXPECT_EQ(value, CString("unchanged"));
}

TEST(FileVersion, FixedVersionWritesAtMostItsRecord) {
    char path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    BYTE out[64];
    // VS_FIXEDFILEINFO takes 52 of the 64 bytes. The filler behind it must survive, which shows
    // that the copy stops at the end of the record.
    std::memset(out, 0xCC, sizeof out);
    auto* info = reinterpret_cast<VS_FIXEDFILEINFO*>(out);
    ASSERT_TRUE(GetFixedFileVersion(info, path));
    // Each DWORD packs two parts of the version, the first in the high word: 1.2 gives 0x00010002
    // and 3.4 gives 0x00030004.
    EXPECT_EQ(info->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(info->dwFileVersionLS, 0x00030004u);
    for (size_t i = sizeof(VS_FIXEDFILEINFO); i < sizeof out; ++i) EXPECT_EQ(out[i], 0xCC) << i;

    VS_FIXEDFILEINFO viaModule{};
    EXPECT_TRUE(GetModuleFixedFileVersion(&viaModule, Self()));
    EXPECT_EQ(viaModule.dwProductVersionMS, 0x00010002u);
    EXPECT_FALSE(GetModuleFixedFileVersion(nullptr, Self()));
    EXPECT_FALSE(GetModuleFixedFileVersion(&viaModule, nullptr));
    EXPECT_FALSE(GetFixedFileVersion(&viaModule, "/no/such/file.dll"));
}

TEST(Library2, HoldsALoadedModuleUntilDestroyed) {
    CLibrary2 missing;
    EXPECT_FALSE(missing.LoadLibraryEx("/no/such/library.so", nullptr, 0));
    EXPECT_EQ(missing.GetModuleHandle(), nullptr);

    // This module is already loaded in the process, so loading it again by its path must give the
    // same handle.
    HMODULE mfc = ::GetModuleHandleA("mfc");
    ASSERT_NE(mfc, nullptr);
    char path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameA(mfc, path, MAX_PATH), 0u);
    CLibrary2 library;
    ASSERT_TRUE(library.LoadLibraryEx(path, nullptr, 0));
    EXPECT_EQ(library.GetModuleHandle(), mfc);
}

TEST(GdiPlusInstance, StartsForItsLifetime) {
    CGdiPlusInstance first;
    // Both are alive at once; each start gets a token of its own, which its matching shutdown
    // needs.
    CGdiPlusInstance second;
    EXPECT_NE(first.GetToken(), 0u);
    EXPECT_NE(first.GetToken(), second.GetToken());
}
