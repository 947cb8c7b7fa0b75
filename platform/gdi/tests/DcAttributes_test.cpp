// The drawing attributes: defaults, previous values, range checks, the
// failure values for bad handles, and recording on metafile DCs.
#include "DcTestSupport.h"

#include <platform/gdi/DeviceContext.h>

#include <string>
#include <vector>

using dc_test::ScopedDC;

namespace {

// An integer attribute with its setter and getter.
struct IntAttribute {
    const char* name;
    int (*set)(HDC, int);
    int (*get)(HDC);
    int initial;
    int valid;
    std::vector<int> invalid;  // values the setter refuses (answering 0)
};

int SetAlign(HDC hdc, int v) { return static_cast<int>(SetTextAlign(hdc, static_cast<UINT>(v))); }
int GetAlign(HDC hdc) { return static_cast<int>(GetTextAlign(hdc)); }
int GetRelAbsOf(HDC hdc) { return GetRelAbs(hdc, 0); }

}  // namespace

TEST(DcAttributes, IntegerAttributes) {
    const IntAttribute rows[] = {
        {"BkMode", SetBkMode, GetBkMode, OPAQUE, TRANSPARENT, {0, 3}},
        {"ROP2", SetROP2, GetROP2, R2_COPYPEN, R2_XORPEN, {0, 17}},
        {"PolyFillMode", SetPolyFillMode, GetPolyFillMode, ALTERNATE, WINDING, {0, 3}},
        {"StretchBltMode", SetStretchBltMode, GetStretchBltMode, BLACKONWHITE, HALFTONE, {0, 5}},
        {"ArcDirection", SetArcDirection, GetArcDirection, AD_COUNTERCLOCKWISE, AD_CLOCKWISE, {0, 3}},
        {"RelAbs", SetRelAbs, GetRelAbsOf, ABSOLUTE, RELATIVE, {0, 3}},
        {"TextAlign", SetAlign, GetAlign, TA_LEFT | TA_TOP | TA_NOUPDATECP, TA_RIGHT | TA_BOTTOM | TA_UPDATECP, {}},
        {"TextCharacterExtra", SetTextCharacterExtra, GetTextCharacterExtra, 0, -3, {}},
    };
    for (const IntAttribute& row : rows) {
        ScopedDC memory(CreateCompatibleDC(nullptr));
        EXPECT_EQ(row.get(memory), row.initial) << row.name;
        EXPECT_EQ(row.set(memory, row.valid), row.initial) << row.name;
        EXPECT_EQ(row.get(memory), row.valid) << row.name;
        for (int bad : row.invalid) {
            SetLastError(0);
            EXPECT_EQ(row.set(memory, bad), 0) << row.name << " " << bad;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << row.name;
            EXPECT_EQ(row.get(memory), row.valid) << row.name;
        }
        // Every mode is accepted, not only the first and last.
        if (std::string(row.name) == "StretchBltMode") {
            for (int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE}) {
                EXPECT_NE(SetStretchBltMode(memory, mode), 0) << mode;
                EXPECT_EQ(GetStretchBltMode(memory), mode);
            }
        }
    }
}

TEST(DcAttributes, Colours) {
    struct Row {
        const char* name;
        COLORREF (*set)(HDC, COLORREF);
        COLORREF (*get)(HDC);
        COLORREF initial;
    } rows[] = {
        {"TextColor", SetTextColor, GetTextColor, RGB(0, 0, 0)},
        {"BkColor", SetBkColor, GetBkColor, RGB(255, 255, 255)},
        {"DCBrushColor", SetDCBrushColor, GetDCBrushColor, RGB(255, 255, 255)},
        {"DCPenColor", SetDCPenColor, GetDCPenColor, RGB(0, 0, 0)},
    };
    for (const Row& row : rows) {
        ScopedDC memory(CreateCompatibleDC(nullptr));
        EXPECT_EQ(row.get(memory), row.initial) << row.name;
        EXPECT_EQ(row.set(memory, RGB(10, 20, 30)), row.initial) << row.name;
        // Palette colours are kept as given.
        EXPECT_EQ(row.set(memory, PALETTEINDEX(3)), RGB(10, 20, 30)) << row.name;
        EXPECT_EQ(row.get(memory), PALETTEINDEX(3)) << row.name;
        EXPECT_EQ(row.get(reinterpret_cast<HDC>(0x1234)), CLR_INVALID) << row.name;
        EXPECT_EQ(row.set(reinterpret_cast<HDC>(0x1234), 0), CLR_INVALID) << row.name;
    }
}

TEST(DcAttributes, PointsJustificationAndFlags) {
    ScopedDC memory(CreateCompatibleDC(nullptr));
    POINT previous{-1, -1};
    EXPECT_TRUE(SetBrushOrgEx(memory, 5, 7, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    POINT org{};
    EXPECT_TRUE(GetBrushOrgEx(memory, &org));
    EXPECT_EQ(org.x, 5);
    EXPECT_EQ(org.y, 7);
    EXPECT_FALSE(GetBrushOrgEx(memory, nullptr));
    POINT pos{-1, -1};
    EXPECT_TRUE(GetCurrentPositionEx(memory, &pos));
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 0);

    EXPECT_TRUE(SetTextJustification(memory, 12, 3));
    auto dc = platform::gdi::LookupDC(memory);
    EXPECT_EQ(dc->Spacing().breakExtra, 12);
    EXPECT_EQ(dc->Spacing().breakCount, 3);
    EXPECT_TRUE(SetTextJustification(memory, 12, 0));  // no breaks: no justification
    EXPECT_EQ(dc->Spacing().breakExtra, 0);
    EXPECT_FALSE(SetTextJustification(memory, 1, -1));

    EXPECT_EQ(SetMapperFlags(memory, ASPECT_FILTERING), 0u);
    EXPECT_EQ(SetMapperFlags(memory, 0), static_cast<DWORD>(ASPECT_FILTERING));
}

TEST(DcAttributes, BadHandlesAnswerTheDocumentedFailures) {
    const HDC bad = reinterpret_cast<HDC>(0x1234);
    SetLastError(0);
    EXPECT_EQ(SetBkMode(bad, OPAQUE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SetTextAlign(bad, TA_LEFT), static_cast<UINT>(GDI_ERROR));
    EXPECT_EQ(GetTextAlign(bad), static_cast<UINT>(GDI_ERROR));
    EXPECT_EQ(SetTextCharacterExtra(bad, 1), static_cast<int>(0x80000000u));
    EXPECT_EQ(GetTextCharacterExtra(bad), static_cast<int>(0x80000000u));
    EXPECT_EQ(SetMapperFlags(bad, 0), static_cast<DWORD>(GDI_ERROR));
    EXPECT_FALSE(SetBrushOrgEx(bad, 0, 0, nullptr));
    EXPECT_FALSE(SetTextJustification(bad, 0, 0));
}

namespace {

// A sink that writes down the attribute calls it is given.
class RecordingSink : public platform::gdi::MetafileSink {
public:
    explicit RecordingSink(std::vector<std::string>& log) : log_(log) {}
    void SetTextColor(COLORREF c) override { Add("SetTextColor", c); }
    void SetBkColor(COLORREF c) override { Add("SetBkColor", c); }
    void SetBkMode(int v) override { Add("SetBkMode", v); }
    void SetROP2(int v) override { Add("SetROP2", v); }
    void SetPolyFillMode(int v) override { Add("SetPolyFillMode", v); }
    void SetStretchBltMode(int v) override { Add("SetStretchBltMode", v); }
    void SetTextAlign(UINT v) override { Add("SetTextAlign", v); }
    void SetTextCharacterExtra(int v) override { Add("SetTextCharacterExtra", v); }
    void SetTextJustification(int e, int c) override { Add("SetTextJustification", e, c); }
    void SetMapperFlags(DWORD v) override { Add("SetMapperFlags", v); }
    void SetArcDirection(int v) override { Add("SetArcDirection", v); }
    void SetBrushOrgEx(int x, int y) override { Add("SetBrushOrgEx", x, y); }
    void SaveDC() override { Add("SaveDC"); }
    void RestoreDC(int v) override { Add("RestoreDC", v); }
    void SelectObject(HGDIOBJ, DWORD type) override { Add("SelectObject", type); }
    void SelectPalette(HPALETTE, BOOL force) override { Add("SelectPalette", force); }
    void RealizePalette() override { Add("RealizePalette"); }

private:
    template <class... Args>
    void Add(const char* name, Args... args) {
        std::string entry = name;
        ((entry += " " + std::to_string(static_cast<long long>(args))), ...);
        log_.push_back(entry);
    }
    std::vector<std::string>& log_;
};

}  // namespace

TEST(DcAttributes, MetafileDCsRecordEverySetterWithTheCallersArguments) {
    std::vector<std::string> log;
    auto dc = std::make_shared<platform::gdi::DeviceContext>(platform::gdi::DcKind::EnhMetafile,
                                                             platform::gdi::DisplayCaps());
    dc->sink = std::make_unique<RecordingSink>(log);
    HDC hdc = platform::gdi::InsertDC(dc);
    dc.reset();

    SetTextColor(hdc, RGB(1, 2, 3));
    SetBkColor(hdc, RGB(4, 5, 6));
    SetBkMode(hdc, TRANSPARENT);
    SetBkMode(hdc, 99);  // refused: not recorded
    SetROP2(hdc, R2_NOT);
    SetPolyFillMode(hdc, WINDING);
    SetStretchBltMode(hdc, COLORONCOLOR);
    SetTextAlign(hdc, TA_BASELINE);
    SetTextCharacterExtra(hdc, 2);
    SetTextJustification(hdc, 10, 2);
    SetMapperFlags(hdc, 1);
    SetArcDirection(hdc, AD_CLOCKWISE);
    SetBrushOrgEx(hdc, 3, 4, nullptr);
    SaveDC(hdc);
    RestoreDC(hdc, -1);
    RestoreDC(hdc, -1);  // nothing left to restore: not recorded
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(GRAY_BRUSH));
    SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    RealizePalette(hdc);

    const std::vector<std::string> expected = {
        "SetTextColor " + std::to_string(RGB(1, 2, 3)),
        "SetBkColor " + std::to_string(RGB(4, 5, 6)),
        "SetBkMode 1",
        "SetROP2 6",
        "SetPolyFillMode 2",
        "SetStretchBltMode 3",
        "SetTextAlign 24",
        "SetTextCharacterExtra 2",
        "SetTextJustification 10 2",
        "SetMapperFlags 1",
        "SetArcDirection 2",
        "SetBrushOrgEx 3 4",
        "SaveDC",
        "RestoreDC -1",
        "SelectObject 1",
        "SelectObject 2",
        "SelectPalette 1",
        "RealizePalette",
    };
    EXPECT_EQ(log, expected);
    // The DC's own state follows the calls too.
    EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_PEN), GetStockObject(NULL_PEN));
    // Bitmaps are for memory DCs only.
    HBITMAP bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(hdc, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_TRUE(DeleteObject(bitmap));
}
