// sample.rc, compiled into this program by the resource compiler, read back
// through FindResource, LoadResource, SizeofResource and LoadString in the
// platform's binary layouts.
#include "sample_resource.h"

#include <platform/resources/resources.h>
#include <winbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A little-endian reader over one resource that fails the test instead of
// reading past its end.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    WORD Word() {
        const unsigned char* p = Take(2);
        return static_cast<WORD>(p[0] | (p[1] << 8));
    }
    DWORD Dword() {
        DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    std::u16string String() {
        std::u16string s;
        for (WORD c = Word(); c != 0; c = Word()) s += static_cast<char16_t>(c);
        return s;
    }
    // A sz_Or_Ord field: 0xFFFF and an ordinal, or a string.
    std::u16string StringOrOrdinal(WORD* ordinal) {
        *ordinal = 0;
        WORD first = Word();
        if (first == 0xFFFF) {
            *ordinal = Word();
            return {};
        }
        std::u16string s;
        for (WORD c = first; c != 0; c = Word()) s += static_cast<char16_t>(c);
        return s;
    }
    void AlignToDword() {
        while (offset_ % 4) Take(1);
    }
    BYTE Byte() { return Take(1)[0]; }
    size_t Offset() const { return offset_; }
    bool Failed() const { return failed_; }

private:
    const unsigned char* Take(size_t n) {
        static const unsigned char zeros[4] = {};
        if (offset_ + n > size_) {
            failed_ = true;
            ADD_FAILURE() << "read past the end of a " << size_ << "-byte resource";
            return zeros;
        }
        const unsigned char* p = data_ + offset_;
        offset_ += n;
        return p;
    }
    const unsigned char* data_;
    size_t size_;
    size_t offset_ = 0;
    bool failed_ = false;
};

Reader ReaderFor(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(nullptr, name, type);
    EXPECT_NE(found, nullptr) << "resource missing; GetLastError " << GetLastError();
    if (found == nullptr) return Reader(nullptr, 0);
    auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    return Reader(data, SizeofResource(nullptr, found));
}

TEST(SampleScript, DialogTemplateHasTheExtendedHeaderAndItems) {
    Reader r = ReaderFor(MAKEINTRESOURCEA(IDD_SAMPLE), RT_DIALOG);
    EXPECT_EQ(r.Word(), 1);       // dlgVer
    EXPECT_EQ(r.Word(), 0xFFFF);  // signature of DLGTEMPLATEEX
    EXPECT_EQ(r.Dword(), 0u);     // helpID
    EXPECT_EQ(r.Dword(), 0u);     // exStyle
    EXPECT_EQ(r.Dword(), 0x80C800C0u);
    EXPECT_EQ(r.Word(), 3);  // cDlgItems
    EXPECT_EQ(r.Short(), 10);
    EXPECT_EQ(r.Short(), 20);
    EXPECT_EQ(r.Short(), 200);
    EXPECT_EQ(r.Short(), 80);
    WORD ordinal = 0;
    EXPECT_EQ(r.StringOrOrdinal(&ordinal), u"");  // no menu
    EXPECT_EQ(ordinal, 0);
    EXPECT_EQ(r.StringOrOrdinal(&ordinal), u"");  // the standard dialog class
    EXPECT_EQ(ordinal, 0);
    EXPECT_EQ(r.String(), u"Sample");
    EXPECT_EQ(r.Word(), 8);    // pointsize, present with DS_SETFONT
    EXPECT_EQ(r.Word(), 400);  // weight
    EXPECT_EQ(r.Byte(), 0);    // italic
    EXPECT_EQ(r.Byte(), 1);    // charset
    EXPECT_EQ(r.String(), u"MS Shell Dlg");

    // The first item, DWORD-aligned.
    r.AlignToDword();
    EXPECT_EQ(r.Dword(), 0u);  // helpID
    EXPECT_EQ(r.Dword(), 0u);  // exStyle
    EXPECT_EQ(r.Dword(), 0x50000000u);
    EXPECT_EQ(r.Short(), 7);
    EXPECT_EQ(r.Short(), 9);
    EXPECT_EQ(r.Short(), 40);
    EXPECT_EQ(r.Short(), 8);
    EXPECT_EQ(r.Dword(), static_cast<DWORD>(IDC_LABEL));
    // The class is the predefined Static class: its ordinal 0x0082 or its
    // name, both valid in the template.
    std::u16string className = r.StringOrOrdinal(&ordinal);
    EXPECT_TRUE(ordinal == 0x0082 || className == u"Static" || className == u"STATIC") << ordinal;
    EXPECT_EQ(r.StringOrOrdinal(&ordinal), u"Name:");
    EXPECT_EQ(r.Word(), 0);  // extraCount
    EXPECT_FALSE(r.Failed());
}

TEST(SampleScript, MenuTemplateStartsWithItsHeaderAndThePopup) {
    Reader r = ReaderFor(MAKEINTRESOURCEA(IDM_SAMPLE), RT_MENU);
    EXPECT_EQ(r.Word(), 0);  // versionNumber of MENUITEMTEMPLATEHEADER
    EXPECT_EQ(r.Word(), 0);  // offset
    const WORD popupFlags = r.Word();
    EXPECT_TRUE(popupFlags & 0x0010) << popupFlags;  // MF_POPUP, no id follows
    EXPECT_TRUE(popupFlags & 0x0080) << popupFlags;  // MF_END: the last top-level item
    EXPECT_EQ(r.String(), u"&File");
    EXPECT_EQ(r.Word() & 0x0010, 0);  // a plain item
    EXPECT_EQ(r.Word(), IDM_FILE_OPEN);
    EXPECT_EQ(r.String(), u"&Open...");
    EXPECT_FALSE(r.Failed());
}

TEST(SampleScript, StringTableLoads) {
    char buffer[64];
    EXPECT_EQ(LoadStringA(nullptr, IDS_GREETING, buffer, sizeof buffer), 28);
    EXPECT_STREQ(buffer, "Hello from the sample script");
    EXPECT_EQ(LoadString(nullptr, IDS_FAREWELL, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Goodbye");
    EXPECT_EQ(LoadStringA(nullptr, IDS_FAREWELL + 1, buffer, sizeof buffer), 0);
}

TEST(SampleScript, PngKeepsItsBytes) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_LOGO), "PNG");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, FindResourceA(nullptr, "#103", "png"));
    const DWORD size = SizeofResource(nullptr, found);
    ASSERT_GT(size, 8u);
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(data, signature, sizeof signature), 0);
    EXPECT_EQ(std::memcmp(data + 12, "IHDR", 4), 0);
}

}  // namespace
