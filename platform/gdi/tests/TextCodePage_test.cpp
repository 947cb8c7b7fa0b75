// A font's 8-bit text is drawn and measured in the code page of its
// character set: each string of a table, in a font of that character set,
// measures, draws, records and prints as its UTF-16 form does through the
// wide functions.
#include "TextTestSupport.h"

#include <string>
#include <vector>

using text_test::MakeFont;
using text_test::MemoryDC;

namespace {

struct CodePageCase {
    const char* what;
    BYTE charSet;
    const char* bytes;
    std::u16string wide;
    const char* utf8;  // as a PDF's text reads
};

const CodePageCase kCases[] = {
    {"Polish", EASTEUROPE_CHARSET, "za\xBF\xF3\xB3\xE6", u"za\u017C\u00F3\u0142\u0107", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
    {"Czech", EASTEUROPE_CHARSET, "\xC8l\xE1nek", u"\u010Cl\u00E1nek", "\xC4\x8Cl\xC3\xA1nek"},
    {"Russian", RUSSIAN_CHARSET, "\xCF\xF0\xE8\xE2\xE5\xF2", u"\u041F\u0440\u0438\u0432\u0435\u0442",
     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
    {"Greek", GREEK_CHARSET, "\xC1\xE8\xDE\xED\xE1", u"\u0391\u03B8\u03AE\u03BD\u03B1",
     "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
    {"Turkish", TURKISH_CHARSET, "\xDDstanbul\xFE", u"\u0130stanbul\u015F", "\xC4\xB0stanbul\xC5\x9F"},
    {"Baltic", BALTIC_CHARSET, "\xC0\xE8\xFE\xF0", u"\u0104\u010D\u017E\u0161", "\xC4\x84\xC4\x8D\xC5\xBE\xC5\xA1"},
    {"Western", ANSI_CHARSET, "Caf\xE9", u"Caf\u00E9", "Caf\xC3\xA9"},
    {"Default", DEFAULT_CHARSET, "\xE6\xF8", u"\u00E6\u00F8", "\xC3\xA6\xC3\xB8"},
    {"OEM", OEM_CHARSET, "\x82t\xE1", u"\u00E9t\u00DF", "\xC3\xA9t\xC3\x9F"},
};

int Len(const char* s) { return static_cast<int>(std::strlen(s)); }
int Len(const std::u16string& s) { return static_cast<int>(s.size()); }

TEST(TextCodePage, FontsReportTheCharacterSetTheyDrawIn) {
    for (const CodePageCase& c : kCases) {
        SCOPED_TRACE(c.what);
        MemoryDC mem(16, 16);
        mem.UseFont(MakeFont("Times New Roman", -20, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(mem.dc(), &tm));
        EXPECT_EQ(tm.tmCharSet, c.charSet == DEFAULT_CHARSET ? ANSI_CHARSET : c.charSet);
        EXPECT_EQ(GetTextCharset(mem.dc()), tm.tmCharSet);
    }
    // A character set without a code page here realises as ANSI_CHARSET.
    MemoryDC mem(16, 16);
    mem.UseFont(MakeFont("Arial", -20, FW_NORMAL, DEFAULT_QUALITY, 0, 0, SHIFTJIS_CHARSET));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(mem.dc(), &tm));
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
}

// Extents, partial extents, widths and ABC widths of the bytes are those of
// the Unicode letters they stand for.
TEST(TextCodePage, MeasuresTheLettersOfTheCodePage) {
    for (const CodePageCase& c : kCases) {
        SCOPED_TRACE(c.what);
        MemoryDC mem(16, 16);
        mem.UseFont(MakeFont("Times New Roman", -40, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet));
        SIZE a{}, w{};
        ASSERT_TRUE(GetTextExtentPoint32A(mem.dc(), c.bytes, Len(c.bytes), &a));
        ASSERT_TRUE(GetTextExtentPoint32W(mem.dc(), c.wide.c_str(), Len(c.wide), &w));
        EXPECT_EQ(a.cx, w.cx);
        std::vector<INT> partA(c.wide.size()), partW(c.wide.size());
        INT fitA = 0, fitW = 0;
        ASSERT_TRUE(GetTextExtentExPointA(mem.dc(), c.bytes, Len(c.bytes), 1 << 20, &fitA, partA.data(), &a));
        ASSERT_TRUE(GetTextExtentExPointW(mem.dc(), c.wide.c_str(), Len(c.wide), 1 << 20, &fitW, partW.data(), &w));
        EXPECT_EQ(partA, partW);
        for (size_t i = 0; i < c.wide.size(); ++i) {
            const UINT code = static_cast<unsigned char>(c.bytes[i]);
            INT widthA = -1, widthW = -2;
            ASSERT_TRUE(GetCharWidth32A(mem.dc(), code, code, &widthA));
            ASSERT_TRUE(GetCharWidth32W(mem.dc(), c.wide[i], c.wide[i], &widthW));
            EXPECT_EQ(widthA, widthW) << "byte " << code;
            ABC abcA{}, abcW{};
            ASSERT_TRUE(GetCharABCWidthsA(mem.dc(), code, code, &abcA));
            ASSERT_TRUE(GetCharABCWidthsW(mem.dc(), c.wide[i], c.wide[i], &abcW));
            EXPECT_EQ(abcA.abcA, abcW.abcA) << "byte " << code;
            EXPECT_EQ(abcA.abcB, abcW.abcB) << "byte " << code;
        }
    }
}

// TextOutA, ExtTextOutA and DrawTextA draw the same pixels as TextOutW of
// the Unicode form.
TEST(TextCodePage, DrawsTheLettersOfTheCodePage) {
    for (const CodePageCase& c : kCases) {
        SCOPED_TRACE(c.what);
        MemoryDC wide(260, 60), narrow(260, 60);
        wide.UseFont(MakeFont("Times New Roman", -36, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet));
        narrow.UseFont(MakeFont("Times New Roman", -36, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet));
        ASSERT_TRUE(TextOutW(wide.dc(), 4, 4, c.wide.c_str(), Len(c.wide)));
        const auto expected = wide.Snapshot();
        ASSERT_TRUE(TextOutA(narrow.dc(), 4, 4, c.bytes, Len(c.bytes)));
        EXPECT_EQ(narrow.Snapshot(), expected) << "TextOutA";
        narrow.Clear();
        ASSERT_TRUE(ExtTextOutA(narrow.dc(), 4, 4, 0, nullptr, c.bytes, static_cast<UINT>(Len(c.bytes)), nullptr));
        EXPECT_EQ(narrow.Snapshot(), expected) << "ExtTextOutA";
        narrow.Clear();
        RECT r{4, 4, 260, 60};
        ASSERT_GT(DrawTextA(narrow.dc(), c.bytes, Len(c.bytes), &r, DT_LEFT | DT_TOP | DT_NOPREFIX), 0);
        EXPECT_EQ(narrow.Snapshot(), expected) << "DrawTextA";
    }
}

// Text recorded in enhanced and Windows metafiles plays back as the same
// letters: from the 8-bit call as from the wide one, and a Windows
// metafile's 8-bit record as the text drawn directly.
std::vector<COLORREF> PlayedEnhanced(const CodePageCase& c, bool wideCall) {
    HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(emf, nullptr);
    HFONT font = MakeFont("Times New Roman", -36, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet);
    HGDIOBJ old = SelectObject(emf, font);
    if (wideCall) EXPECT_TRUE(TextOutW(emf, 4, 4, c.wide.c_str(), Len(c.wide)));
    else EXPECT_TRUE(TextOutA(emf, 4, 4, c.bytes, Len(c.bytes)));
    SelectObject(emf, old);
    HENHMETAFILE handle = CloseEnhMetaFile(emf);
    DeleteObject(font);
    MemoryDC played(260, 60);
    const RECT frame{0, 0, 260, 60};
    EXPECT_TRUE(PlayEnhMetaFile(played.dc(), handle, &frame));
    DeleteEnhMetaFile(handle);
    return played.Snapshot();
}

std::vector<COLORREF> PlayedWindows(const CodePageCase& c, bool wideCall) {
    HDC wmf = CreateMetaFileA(nullptr);
    EXPECT_NE(wmf, nullptr);
    HFONT font = MakeFont("Times New Roman", -36, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet);
    HGDIOBJ old = SelectObject(wmf, font);
    if (wideCall) EXPECT_TRUE(TextOutW(wmf, 4, 4, c.wide.c_str(), Len(c.wide)));
    else EXPECT_TRUE(TextOutA(wmf, 4, 4, c.bytes, Len(c.bytes)));
    SelectObject(wmf, old);
    HMETAFILE handle = CloseMetaFile(wmf);
    DeleteObject(font);
    MemoryDC played(260, 60);
    EXPECT_TRUE(PlayMetaFile(played.dc(), handle));
    DeleteMetaFile(handle);
    return played.Snapshot();
}

TEST(TextCodePage, MetafilesKeepTheLettersOfTheCodePage) {
    for (const CodePageCase& c : kCases) {
        SCOPED_TRACE(c.what);
        MemoryDC direct(260, 60);
        direct.UseFont(MakeFont("Times New Roman", -36, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet));
        ASSERT_TRUE(TextOutW(direct.dc(), 4, 4, c.wide.c_str(), Len(c.wide)));
        const auto expected = direct.Snapshot();
        EXPECT_EQ(PlayedEnhanced(c, false), PlayedEnhanced(c, true)) << "enhanced metafile";
        EXPECT_EQ(PlayedWindows(c, false), expected) << "Windows metafile, 8-bit call";
        EXPECT_EQ(PlayedWindows(c, true), expected) << "Windows metafile, wide call";
    }
}

// A PDF page's text reads back as the letters of the code page.
TEST(TextCodePage, PdfTextIsTheLettersOfTheCodePage) {
    text_test::PdfDC pdf(300);
    SetBkMode(pdf.dc(), TRANSPARENT);
    int y = 100;
    for (const CodePageCase& c : kCases) {
        HFONT font = MakeFont("Arial", -50, FW_NORMAL, DEFAULT_QUALITY, 0, 0, c.charSet);
        pdf.UseFont(font);
        ASSERT_TRUE(TextOutA(pdf.dc(), 100, y, c.bytes, Len(c.bytes))) << c.what;
        y += 80;
    }
    const auto words = text_test::ReadPdfWords(pdf.Finish());
    ASSERT_EQ(words.size(), std::size(kCases));
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].text, kCases[i].utf8) << kCases[i].what;
}

}  // namespace
