// Text output and colours shared by every painter.
#include "layout/TextOut.h"

#include "model/FontRec.h"
#include "model/Text.h"
#include "shell/EngineState.h"

#include <cstring>
#include <vector>
#include <strings.h>

// Every channel in the table is 0, 128, 192 or 255, the four levels Quantise produces, so
// ColorRefToIndex can look for an exact match.
const COLORREF kFixedColourTable[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

void LoadBulletTypefaceName(char* name, int size) {
    constexpr UINT kBulletTypefaceString = 101;
    constexpr char kBulletTypefaceDefault[] = "VARMEL BULLETS";
    if (!name || size <= 0) return;
    // LoadStringA answers 0 when the module has no such string, and the built-in name is used
    // instead. strncpy adds no terminator when it fills its limit, so the last byte is set by
    // hand.
    if (LoadStringA(ControlModuleHandle, kBulletTypefaceString, name, size) <= 0) {
        std::strncpy(name, kBulletTypefaceDefault, static_cast<size_t>(size) - 1);
        name[size - 1] = 0;
    }
}

bool IsBulletTypeface(const FONTREC* rec) {
    if (!rec) return false;
    char name[64] = {};
    LoadBulletTypefaceName(name, sizeof name);
    char face[kFaceSize + 1] = {};
    // The record's face may fill all kFaceSize bytes without a terminator; the extra zeroed byte
    // of the buffer ends the string for strcasecmp.
    std::memcpy(face, rec->face, kFaceSize);
    return strcasecmp(face, name) == 0;
}

namespace {

// The printable stand-in of a bullet character on a device that cannot show
// the bullet face's pictures.
char PlainBullet(char c) {
    if (c == 'M') return '*';
    if (c == 'N') return '-';
    return 'o';
}

const COLORREF* ColourTableOf(const TEXT* doc) {
    return doc && doc->colourTable ? doc->colourTable : kFixedColourTable;
}

// Rounds a channel up to the next level, so 1 becomes 128 and 129 becomes 192; 0 alone stays 0.
int Quantise(int c) {
    if (c == 0) return 0;
    if (c <= 128) return 128;
    if (c <= 192) return 192;
    return 255;
}

}  // namespace

int32_t MeasureTextRun(HDC measure, char* chars, int32_t count, const FONTREC* rec, INT* advances) {
    const int32_t overhang = rec ? rec->displayOverhang : 0;
    const bool canBlit = (GetDeviceCaps(measure, RASTERCAPS) & RC_BITBLT) != 0;
    // The typeface is checked only where the device cannot blit, which spares other devices the
    // string load.
    const bool plainBullets = !canBlit && IsBulletTypeface(rec);
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (plainBullets) chars[i] = PlainBullet(chars[i]);
        SIZE size{};
        GetTextExtentPoint32A(measure, &chars[i], 1, &size);
        // GDI includes the overhang of a synthesised font in the extent of a string. Characters
        // are measured singly here, so it comes off each one.
        advances[i] = size.cx - overhang;
        total += advances[i];
    }
    return total;
}

int DrawTextRun(HDC draw, HDC measure, int32_t x, int32_t baseline, const char* chars, int32_t count,
                int measureOnly, int32_t /*gapCount*/, const FONTREC* rec, int32_t* width) {
    if (count < 0 || !chars) count = 0;
    // The whole run is drawn, however long: a rule of underscores or a long
    // address is one run.
    std::vector<char> copy(chars, chars + count);
    // Measuring works on a copy because MeasureTextRun may replace bullet characters in place and
    // the caller's text is const.
    std::vector<INT> advances(static_cast<size_t>(count));
    if (!measure) measure = draw;
    SetTextAlign(draw, TA_BASELINE);
    const int32_t total = MeasureTextRun(measure, copy.data(), count, rec, advances.data());
    if (width) *width = total;
    // Passing the advances places the characters where the measuring device would put them,
    // whatever widths the drawing device has.
    if (!measureOnly && count > 0)
        ExtTextOutA(draw, x, baseline, 0, nullptr, copy.data(), static_cast<UINT>(count), advances.data());
    return 1;
}

// The top byte selects the form: 0xFF000009 is table entry 9, while 0x000000FF becomes 0x020000FF,
// which GDI reads as a palette-relative RGB.
COLORREF ResolveRunColour(const TEXT* doc, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    if (v == 0) return ColourTableOf(doc)[0];
    uint32_t top = v >> 24;
    if (top == 0xFF) return ColourTableOf(doc)[v & 15];
    if (top == 0) return v | 0x02000000u;
    return v;
}

COLORREF RunColourToRgb(const TEXT* doc, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    if (v >= 0x1000000u) return ColourTableOf(doc)[v & 15] & 0xFFFFFFu;
    return v;
}

int32_t ColorRefToIndex(COLORREF colour) {
    if ((colour >> 24) == 0xFF) return static_cast<int32_t>(colour & 15);
    // For example RGB(100, 0, 0) is quantised to RGB(128, 0, 0) and gives index 1.
    COLORREF quantised = RGB(Quantise(GetRValue(colour)), Quantise(GetGValue(colour)), Quantise(GetBValue(colour)));
    for (int32_t i = 0; i < 16; ++i)
        if (kFixedColourTable[i] == quantised) return i;
    return 0;
}

int FillRectWithColour(HDC dc, const RECT* rect, COLORREF colour) {
    SetBkColor(dc, colour);
    // With ETO_OPAQUE and no characters, ExtTextOutA just fills the rectangle with the background
    // colour, so no brush is needed.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, rect, "", 0, nullptr);
    return 0;
}
