// Playing metafiles back: the same pixels as the direct drawing through
// both formats and their conversions, enumeration, damaged and unknown
// records, and playback into rectangles of other sizes.
#include <wingdi.h>
#include <winbase.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "MetafileDCTestSupport.h"

using namespace metafile_test;

namespace {

const RECT kCanvas{0, 0, 96, 96};

HENHMETAFILE RecordEnhanced(void (*draw)(HDC), const RECT* frame = &kFrame) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, frame, nullptr);
    EXPECT_NE(dc, nullptr);
    draw(dc);
    return CloseEnhMetaFile(dc);
}

std::vector<BYTE> EnhancedBits(HENHMETAFILE emf) {
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

TEST(MetafilePlay, WindowsMetafileGivesThePixelsOfTheDirectDrawing) {
    DibCanvas direct(96, 96);
    DrawPicture(direct.dc());

    HDC dc = CreateMetaFileA(nullptr);
    ASSERT_NE(dc, nullptr);
    DrawPicture(dc);
    HMETAFILE wmf = CloseMetaFile(dc);
    ASSERT_NE(wmf, nullptr);
    // Through its bits.
    std::vector<BYTE> bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data()), bits.size());
    HMETAFILE copy = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
    ASSERT_NE(copy, nullptr);

    DibCanvas played(96, 96);
    ASSERT_TRUE(PlayMetaFile(played.dc(), copy));
    EXPECT_EQ(Differences(direct, played), std::vector<std::string>{});
    DeleteMetaFile(copy);
    DeleteMetaFile(wmf);
}

TEST(MetafilePlay, ConversionsBetweenTheFormatsKeepThePixels) {
    DibCanvas direct(96, 96);
    DrawPicture(direct.dc());

    HENHMETAFILE emf = RecordEnhanced(DrawPicture);
    ASSERT_NE(emf, nullptr);
    const UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> wmf(size);
    ASSERT_EQ(GetWinMetaFileBits(emf, size, wmf.data(), MM_ANISOTROPIC, nullptr), size);
    EXPECT_EQ(GetWinMetaFileBits(emf, size - 2, wmf.data(), MM_ANISOTROPIC, nullptr), 0u);

    const METAFILEPICT picture{MM_ANISOTROPIC, kInch, kInch, nullptr};
    HENHMETAFILE back = SetWinMetaFileBits(size, wmf.data(), nullptr, &picture);
    ASSERT_NE(back, nullptr);
    DibCanvas played(96, 96);
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), back, &kCanvas));
    EXPECT_EQ(Differences(direct, played), std::vector<std::string>{});
    DeleteEnhMetaFile(back);
    DeleteEnhMetaFile(emf);
}

void DrawThree(HDC dc) {
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 20, 1);
    Rectangle(dc, 2, 4, 30, 20);
}

int CALLBACK CollectTypes(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* types = reinterpret_cast<std::vector<DWORD>*>(data);
    types->push_back(record->iType);
    return types->size() < 3 || record->iType != EMR_LINETO;
}

TEST(MetafilePlay, EnumerationHandsOutTheRecordsInOrderUntilTheCallbackStops) {
    HENHMETAFILE emf = RecordEnhanced(DrawThree);
    std::vector<DWORD> types;
    // Without a DC nothing is drawn and the rectangle is not needed.
    EXPECT_FALSE(EnumEnhMetaFile(nullptr, emf, CollectTypes, &types, nullptr));
    EXPECT_EQ(types, (std::vector<DWORD>{EMR_HEADER, EMR_MOVETOEX, EMR_LINETO}));

    // A callback that always continues sees the whole metafile.
    types.clear();
    struct All {
        static int CALLBACK Proc(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) {
            reinterpret_cast<std::vector<DWORD>*>(data)->push_back(r->iType);
            return 1;
        }
    };
    EXPECT_TRUE(EnumEnhMetaFile(nullptr, emf, All::Proc, &types, nullptr));
    EXPECT_EQ(types, (std::vector<DWORD>{EMR_HEADER, EMR_MOVETOEX, EMR_LINETO, EMR_RECTANGLE, EMR_EOF}));
    DeleteEnhMetaFile(emf);
}

// The callback plays each record itself, as an application filtering the
// records would: the rectangle is left out.
int CALLBACK PlayAllButRectangles(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM) {
    if (record->iType != EMR_RECTANGLE) PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(handles));
    return 1;
}

TEST(MetafilePlay, RecordsPlayedByTheCallbackDrawOnTheTarget) {
    HENHMETAFILE emf = RecordEnhanced(DrawThree);
    DibCanvas played(96, 96);
    ASSERT_TRUE(EnumEnhMetaFile(played.dc(), emf, PlayAllButRectangles, nullptr, &kCanvas));
    EXPECT_EQ(played.At(5, 1), 0x000000u);   // the line
    EXPECT_EQ(played.At(2, 10), 0xFFFFFFu);  // no rectangle
    DeleteEnhMetaFile(emf);
}

// Inserts `record` before the metafile's last record (EMR_EOF), fixing the
// header's sizes.
std::vector<BYTE> WithRecord(std::vector<BYTE> bits, const std::vector<BYTE>& record) {
    ENHMETAHEADER h;
    std::memcpy(&h, bits.data(), sizeof h);
    size_t at = h.nSize, last = at;
    while (at < bits.size()) {
        last = at;
        DWORD size;
        std::memcpy(&size, bits.data() + at + 4, 4);
        at += size;
    }
    bits.insert(bits.begin() + static_cast<std::ptrdiff_t>(last), record.begin(), record.end());
    h.nBytes = static_cast<DWORD>(bits.size());
    ++h.nRecords;
    std::memcpy(bits.data(), &h, sizeof h);
    return bits;
}

std::vector<BYTE> Record(std::vector<DWORD> words) {
    words[1] = static_cast<DWORD>(words.size() * 4);
    std::vector<BYTE> out(words.size() * 4);
    std::memcpy(out.data(), words.data(), out.size());
    return out;
}

void DrawRectangle(HDC dc) {
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 10, 10, 20, 20);
}

TEST(MetafilePlay, UnknownAndDamagedRecordsAreSkipped) {
    HENHMETAFILE emf = RecordEnhanced(DrawRectangle);
    const auto bits = EnhancedBits(emf);
    const struct {
        const char* what;
        std::vector<BYTE> record;
    } cases[] = {
        {"unknown type", Record({200, 0, 1, 2, 3})},
        // A polyline claiming a million points in a record of none.
        {"points past the record", Record({EMR_POLYLINE16, 0, 0, 0, 0, 0, 1000000})},
        // Selecting a handle-table slot no record created.
        {"empty slot", Record({EMR_SELECTOBJECT, 0, 7})},
        // A blit whose bitmap lies past the record.
        {"bitmap past the record",
         Record({EMR_BITBLT, 0, 0, 0, 0, 0, 0, 0, 5, 5, SRCCOPY, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0,
                 100, 40, 140, 400})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto damaged = WithRecord(bits, c.record);
        HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(damaged.size()), damaged.data());
        ASSERT_NE(h, nullptr);
        DibCanvas played(96, 96);
        EXPECT_TRUE(PlayEnhMetaFile(played.dc(), h, &kCanvas));
        EXPECT_EQ(played.At(15, 15), 0x000000u);
        EXPECT_EQ(played.At(25, 25), 0xFFFFFFu);
        DeleteEnhMetaFile(h);
    }
    DeleteEnhMetaFile(emf);
}

// A blit whose area in source pixels is larger than any bitmap the layer
// makes (65540 x 16777220 would take 4 TB) fails when a metafile DC records
// it, as a failed bitmap would make it fail, and an enhanced metafile holding
// such a blit still converts and plays without it.
TEST(MetafilePlay, BlitsTooLargeForABitmapFail) {
    DibCanvas source(4, 4);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    HDC enhanced = CreateEnhMetaFileA(nullptr, nullptr, &kFrame, nullptr);
    HDC windows = CreateMetaFileA(nullptr);
    ASSERT_NE(enhanced, nullptr);
    ASSERT_NE(windows, nullptr);
    for (HDC dc : {enhanced, windows}) {
        SetLastError(0);
        EXPECT_FALSE(BitBlt(dc, 0, 0, 65540, 16777220, source.dc(), 0, 0, SRCCOPY));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        EXPECT_FALSE(StretchBlt(dc, 0, 0, 4, 4, source.dc(), 0, 0, 70000, 4, SRCCOPY));
        EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
    }
    SetLastError(0);
    EXPECT_FALSE(MaskBlt(enhanced, 0, 0, 65540, 16777220, source.dc(), 0, 0, mask, 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    DeleteEnhMetaFile(CloseEnhMetaFile(enhanced));
    DeleteMetaFile(CloseMetaFile(windows));
    DeleteObject(mask);

    HENHMETAFILE emf = RecordEnhanced(DrawRectangle);
    // EMR_BITBLT of a 1 x 1 bitmap onto 65540 x 16777220.
    const auto huge = WithRecord(
        EnhancedBits(emf), Record({EMR_BITBLT, 0, 0, 0, 0, 0, 0, 0, 65540, 16777220, SRCCOPY, 0, 0, 0x3F800000, 0, 0,
                                   0x3F800000, 0, 0, 0, 0, 100, 40, 140, 4, 40, 1, 1, 1 | (32 << 16), BI_RGB, 4, 0,
                                   0, 0, 0, 0x00FF0000}));
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(huge.size()), huge.data());
    ASSERT_NE(h, nullptr);
    // Converted, it draws what the picture without the blit draws.
    auto playConverted = [](HENHMETAFILE from, DibCanvas& canvas) {
        const UINT size = GetWinMetaFileBits(from, 0, nullptr, MM_ANISOTROPIC, nullptr);
        ASSERT_GT(size, 0u);
        std::vector<BYTE> wmf(size);
        ASSERT_EQ(GetWinMetaFileBits(from, size, wmf.data(), MM_ANISOTROPIC, nullptr), size);
        HMETAFILE converted = SetMetaFileBitsEx(size, wmf.data());
        ASSERT_NE(converted, nullptr);
        EXPECT_TRUE(PlayMetaFile(canvas.dc(), converted));
        DeleteMetaFile(converted);
    };
    DibCanvas expected(96, 96), played(96, 96);
    playConverted(emf, expected);
    playConverted(h, played);
    EXPECT_EQ(Differences(expected, played), std::vector<std::string>{});
    DibCanvas direct(96, 96);
    EXPECT_TRUE(PlayEnhMetaFile(direct.dc(), h, &kCanvas));
    EXPECT_EQ(direct.At(15, 15), 0x000000u);
    DeleteEnhMetaFile(h);
    DeleteEnhMetaFile(emf);
}

// What damaged records hand the drawing functions: coordinates at the edges
// of the 32-bit plane, a DIB whose rows no int can count, text options
// that do not match the record.  Each call draws what it can or fails; none
// overflows (the sanitizers check) or writes past a picture.
TEST(MetafilePlay, CallsAtTheEdgesOfThePlaneDrawOrFail) {
    DibCanvas canvas(16, 16);
    const HDC dc = canvas.dc();
    DibCanvas source(4, 4);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    SetGraphicsMode(dc, GM_ADVANCED);
    EXPECT_TRUE(Rectangle(dc, 0, 0, INT_MAX, INT_MAX));
    SetGraphicsMode(dc, GM_COMPATIBLE);
    EXPECT_FALSE(BitBlt(dc, 2, 2, INT_MAX, 4, source.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(MaskBlt(dc, INT_MIN, 0, INT_MAX, 4, source.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 2, 2, source.dc(), 0, 0, INT_MAX, INT_MAX, SRCCOPY));
    TRIVERTEX v[2] = {{INT_MIN + 1, 0, 0, 0, 0, 0}, {INT_MAX, 8, 0xFF00, 0xFF00, 0xFF00, 0}};
    GRADIENT_RECT rect{0, 1};
    EXPECT_TRUE(GradientFill(dc, v, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    // 2^30 + 1 pixels of 32 bits a row.
    BITMAPINFO wide{};
    wide.bmiHeader = {sizeof(BITMAPINFOHEADER), (1 << 30) + 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD bits[4] = {};
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 1, bits, &wide, DIB_RGB_COLORS, SRCCOPY), 0);
    DeleteObject(mask);

    // META_EXTTEXTOUT holds one advance per character, whatever its
    // options say: ETO_PDY is not read as pairs.
    HDC recorder = CreateMetaFileA(nullptr);
    ASSERT_NE(recorder, nullptr);
    const INT dx[2] = {5, 5};
    EXPECT_TRUE(ExtTextOutA(recorder, 1, 1, 0, nullptr, "ab", 2, dx));
    HMETAFILE wmf = CloseMetaFile(recorder);
    std::vector<BYTE> bytes(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(wmf);
    bool patched = false;
    for (size_t at = 18; at + 6 <= bytes.size();) {
        DWORD words;
        WORD function;
        std::memcpy(&words, bytes.data() + at, 4);
        std::memcpy(&function, bytes.data() + at + 4, 2);
        if (words < 3) break;
        if (function == META_EXTTEXTOUT) {
            const WORD options = ETO_PDY;
            std::memcpy(bytes.data() + at + 6 + 3 * 2, &options, 2);
            patched = true;
        }
        at += 2 * size_t{words};
    }
    ASSERT_TRUE(patched);
    HMETAFILE pdy = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(pdy, nullptr);
    EXPECT_TRUE(PlayMetaFile(dc, pdy));
    DeleteMetaFile(pdy);
}

TEST(MetafilePlay, DamagedRecordPlayedAloneFails) {
    const auto record = Record({EMR_POLYLINE16, 0, 0, 0, 0, 0, 1000000});
    HGDIOBJ table[1] = {nullptr};
    DibCanvas canvas(8, 8);
    SetLastError(0);
    EXPECT_FALSE(PlayEnhMetaFileRecord(canvas.dc(), reinterpret_cast<HANDLETABLE*>(table),
                                       reinterpret_cast<const ENHMETARECORD*>(record.data()), 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

void DrawSquare(HDC dc) {
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 49, 49);  // a null pen leaves 48 x 48 pixels
}

TEST(MetafilePlay, PlaybackIntoAnotherRectangleScalesThePicture) {
    const RECT half{0, 0, kInch / 2, kInch / 2};  // 48 pixels
    HENHMETAFILE emf = RecordEnhanced(DrawSquare, &half);
    const struct {
        RECT target;
        POINT inside, outside;
    } cases[] = {
        {{0, 0, 48, 48}, {47, 47}, {48, 48}},
        {{0, 0, 96, 96}, {94, 94}, {-1, -1}},    // doubled: fills the canvas
        {{10, 20, 34, 44}, {32, 42}, {35, 45}},  // halved and moved
    };
    for (const auto& c : cases) {
        DibCanvas played(100, 100);
        ASSERT_TRUE(PlayEnhMetaFile(played.dc(), emf, &c.target));
        EXPECT_EQ(played.At(c.inside.x, c.inside.y), 0x000000u) << c.target.right;
        EXPECT_EQ(played.At(c.target.left + 1, c.target.top + 1), 0x000000u) << c.target.right;
        if (c.outside.x >= 0) {
            EXPECT_EQ(played.At(c.outside.x, c.outside.y), 0xFFFFFFu) << c.target.right;
        }
        EXPECT_EQ(played.At(98, 98), 0xFFFFFFu);
    }
    DeleteEnhMetaFile(emf);
}

}  // namespace

namespace {

void DrawClippedByRegion(HDC dc) {
    HRGN region = CreateRectRgn(2, 3, 10, 12);
    SelectClipRgn(dc, region);
    DeleteObject(region);
    PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
}

TEST(MetafilePlay, ClipRegionsClipInBothFormats) {
    DibCanvas direct(20, 20);
    DrawClippedByRegion(direct.dc());
    ASSERT_EQ(direct.At(5, 5), 0x000000u);
    ASSERT_EQ(direct.At(15, 15), 0xFFFFFFu);

    HDC wmfDC = CreateMetaFileA(nullptr);
    DrawClippedByRegion(wmfDC);
    HMETAFILE wmf = CloseMetaFile(wmfDC);
    DibCanvas fromWmf(20, 20);
    ASSERT_TRUE(PlayMetaFile(fromWmf.dc(), wmf));
    EXPECT_EQ(Differences(direct, fromWmf), std::vector<std::string>{});
    DeleteMetaFile(wmf);

    const RECT frame{0, 0, 20 * kInch / 96, 20 * kInch / 96};
    HENHMETAFILE emf = RecordEnhanced(DrawClippedByRegion, &frame);
    DibCanvas fromEmf(20, 20);
    const RECT rect{0, 0, 20, 20};
    ASSERT_TRUE(PlayEnhMetaFile(fromEmf.dc(), emf, &rect));
    EXPECT_EQ(Differences(direct, fromEmf), std::vector<std::string>{});
    DeleteEnhMetaFile(emf);
}

// The target's own clip region bounds what the picture draws, and the
// target's state is as it was after playback.
TEST(MetafilePlay, PlaybackStaysInsideTheTargetsClipAndRestoresItsState) {
    HENHMETAFILE emf = RecordEnhanced([](HDC dc) {
        SetMapMode(dc, MM_LOMETRIC);
        SelectClipRgn(dc, nullptr);
        PatBlt(dc, 0, 0, 2540, -2540, BLACKNESS);
    });
    DibCanvas played(96, 96);
    IntersectClipRect(played.dc(), 0, 0, 50, 50);
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), emf, &kCanvas));
    EXPECT_EQ(played.At(10, 10), 0x000000u);
    EXPECT_EQ(played.At(60, 60), 0xFFFFFFu);
    EXPECT_EQ(GetMapMode(played.dc()), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(played.dc()), GM_COMPATIBLE);
    RECT clip;
    EXPECT_EQ(GetClipBox(played.dc(), &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, 50);
    DeleteEnhMetaFile(emf);
}

}  // namespace

namespace {

// A 4x4 24-bpp DIB, bottom-up, of distinct colours.
struct SmallDib {
    BITMAPINFO info{};
    BYTE bits[4 * 12] = {};
    SmallDib() {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = 4;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        for (int i = 0; i < 16; ++i) {
            BYTE* p = bits + (i / 4) * 12 + (i % 4) * 3;
            p[0] = static_cast<BYTE>(i * 16);
            p[1] = static_cast<BYTE>(255 - i * 16);
            p[2] = static_cast<BYTE>((i % 3) * 120);
        }
    }
};

// DIB calls, stretches and the calls only enhanced metafiles hold.
void DrawImages(HDC dc, bool enhancedOnly) {
    SmallDib dib;
    StretchDIBits(dc, 2, 2, 8, 12, 0, 0, 4, 4, dib.bits, &dib.info, DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDevice(dc, 14, 2, 4, 4, 0, 0, 0, 4, dib.bits, &dib.info, DIB_RGB_COLORS);

    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 6, 6);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 6, 6, WHITENESS);
    for (int i = 0; i < 6; ++i) SetPixel(memory, i, i, RGB(200, 30, 90));
    StretchBlt(dc, 20, 2, 12, 12, memory, 0, 0, 6, 6, SRCCOPY);

    // A monochrome pattern brush and a hatched one.
    const WORD pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0x0F, 0xF0, 0x0F};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH patterned = CreatePatternBrush(mono);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 0));
    HGDIOBJ oldBrush = SelectObject(dc, patterned);
    PatBlt(dc, 2, 20, 16, 16, PATCOPY);
    SelectObject(dc, oldBrush);

    if (enhancedOnly) {
        TRIVERTEX v[2] = {{34, 2, 0xFF00, 0, 0, 0}, {50, 10, 0, 0, 0xFF00, 0}};
        GRADIENT_RECT mesh{0, 1};
        GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
        const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
        AlphaBlend(dc, 34, 14, 6, 6, memory, 0, 0, 6, 6, half);
        TransparentBlt(dc, 42, 14, 6, 6, memory, 0, 0, 6, 6, RGB(255, 255, 255));
        MaskBlt(dc, 50, 14, 6, 6, memory, 0, 0, mono, 0, 0, MAKEROP4(SRCCOPY, DSTINVERT));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(patterned);
    DeleteObject(mono);
}

TEST(MetafilePlay, ImagesAndPatternsGiveTheDirectPixels) {
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "Windows");
        DibCanvas direct(64, 40);
        DrawImages(direct.dc(), enhanced);
        ASSERT_NE(direct.At(4, 4), 0xFFFFFFu);
        ASSERT_NE(direct.At(10, 28), 0xFFFFFFu);
        DibCanvas played(64, 40);
        if (enhanced) {
            const RECT frame{0, 0, 64 * kInch / 96, 40 * kInch / 96};
            HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
            DrawImages(dc, true);
            HENHMETAFILE emf = CloseEnhMetaFile(dc);
            const RECT rect{0, 0, 64, 40};
            ASSERT_TRUE(PlayEnhMetaFile(played.dc(), emf, &rect));
            DeleteEnhMetaFile(emf);
        } else {
            HDC dc = CreateMetaFileA(nullptr);
            DrawImages(dc, false);
            HMETAFILE wmf = CloseMetaFile(dc);
            ASSERT_TRUE(PlayMetaFile(played.dc(), wmf));
            DeleteMetaFile(wmf);
        }
        EXPECT_EQ(Differences(direct, played), std::vector<std::string>{});
    }
}

}  // namespace

namespace {

// Damage anywhere in the records never crashes playback: each damaged
// copy either fails to load or plays what it can.
TEST(MetafilePlay, RandomlyDamagedMetafilesPlayWithoutCrashing) {
    HENHMETAFILE emf = RecordEnhanced(DrawPicture);
    const auto emfBits = EnhancedBits(emf);
    const UINT wmfSize = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    std::vector<BYTE> wmfBits(wmfSize);
    GetWinMetaFileBits(emf, wmfSize, wmfBits.data(), MM_ANISOTROPIC, nullptr);
    DeleteEnhMetaFile(emf);
    ENHMETAHEADER h;
    std::memcpy(&h, emfBits.data(), sizeof h);

    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    DibCanvas canvas(96, 96);
    for (int round = 0; round < 300; ++round) {
        auto e = emfBits;
        auto w = wmfBits;
        for (int k = 0; k < 4; ++k) {
            e[h.nSize + next() % (e.size() - h.nSize)] = static_cast<BYTE>(next());
            w[18 + next() % (w.size() - 18)] = static_cast<BYTE>(next());
        }
        if (HENHMETAFILE d = SetEnhMetaFileBits(static_cast<UINT>(e.size()), e.data())) {
            PlayEnhMetaFile(canvas.dc(), d, &kCanvas);
            DeleteEnhMetaFile(d);
        }
        if (HMETAFILE d = SetMetaFileBitsEx(static_cast<UINT>(w.size()), w.data())) {
            PlayMetaFile(canvas.dc(), d);
            DeleteMetaFile(d);
        }
        if (HENHMETAFILE d = SetWinMetaFileBits(static_cast<UINT>(w.size()), w.data(), nullptr, nullptr))
            DeleteEnhMetaFile(d);
    }
    SUCCEED();
}

}  // namespace

namespace {

int CALLBACK Continue(HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM) { return 1; }
int CALLBACK ContinueWmf(HDC, HANDLETABLE*, METARECORD*, int, LPARAM) { return 1; }

TEST(MetafilePlay, BadArgumentsFailWithTheirErrors) {
    HENHMETAFILE emf = RecordEnhanced(DrawThree);
    HDC dc = CreateMetaFileA(nullptr);
    DrawThree(dc);
    HMETAFILE wmf = CloseMetaFile(dc);
    DibCanvas canvas(8, 8);
    auto hdc = canvas.dc();
    auto fake = reinterpret_cast<HENHMETAFILE>(static_cast<uintptr_t>(0x7777));
    const struct {
        const char* what;
        BOOL result;
    } cases[] = {
        {"play without a rectangle", PlayEnhMetaFile(hdc, emf, nullptr)},
        {"play a handle that is no metafile", PlayEnhMetaFile(hdc, fake, &kCanvas)},
        {"enumerate without a callback", EnumEnhMetaFile(hdc, emf, nullptr, nullptr, &kCanvas)},
        {"enumerate onto a DC without a rectangle", EnumEnhMetaFile(hdc, emf, Continue, nullptr, nullptr)},
        {"enumerate a Windows metafile without a callback", EnumMetaFile(hdc, wmf, nullptr, 0)},
        {"play a Windows metafile on no DC", PlayMetaFile(nullptr, wmf)},
        {"convert with a bad map mode", GetWinMetaFileBits(emf, 0, nullptr, 99, nullptr) != 0},
        {"convert bits that are no metafile",
         SetWinMetaFileBits(4, reinterpret_cast<const BYTE*>("abcd"), nullptr, nullptr) != nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
    }
    // The errors of the documented failures.
    SetLastError(0);
    EXPECT_FALSE(PlayEnhMetaFile(hdc, emf, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_FALSE(PlayEnhMetaFile(hdc, fake, &kCanvas));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(SetWinMetaFileBits(4, reinterpret_cast<const BYTE*>("abcd"), nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_TRUE(EnumMetaFile(hdc, wmf, ContinueWmf, 0));
    DeleteMetaFile(wmf);
    DeleteEnhMetaFile(emf);
}

}  // namespace
