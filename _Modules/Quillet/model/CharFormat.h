// tagDatCharFormatEx: the 128-byte character-format record that the editor
// library and the control exchange.  A CHARFORMAT (60 bytes) followed by the
// control's underline parts, its symbol-font guards and the dominant-bullet
// fields.  Both sides read and write it, so its layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TEXT;
struct TEXTPAR;

// dwMask and dwEffects bits (the all-caps bit is CHARFORMAT's protected bit).
constexpr uint32_t kCharFormatBold = 0x1;
constexpr uint32_t kCharFormatItalic = 0x2;
constexpr uint32_t kCharFormatUnderline = 0x4;
constexpr uint32_t kCharFormatStrike = 0x8;
constexpr uint32_t kCharFormatAllCaps = 0x10;
constexpr uint32_t kCharFormatOffset = 0x10000000;
constexpr uint32_t kCharFormatFace = 0x20000000;
constexpr uint32_t kCharFormatColour = 0x40000000;
constexpr uint32_t kCharFormatSize = 0x80000000;

// The size of the CHARFORMAT part, the value of cbSize.
constexpr uint32_t kCharFormatPartSize = 60;

struct tagDatCharFormatEx {
    uint32_t cbSize;
    uint32_t dwMask;
    uint32_t dwEffects;
    int32_t yHeight;          // twips
    int32_t yOffset;          // twips
    int32_t crTextColor;      // -4096: not given or mixed
    uint8_t bCharSet;
    uint8_t bPitchAndFamily;
    char szFaceName[32];
    uint8_t padding1[2];
    uint32_t undefinedMask;   // dwMask bits of the fields that are mixed or not given
    int16_t underlineStyle;   // 0-15, 0 none
    int16_t underlineDouble;
    int16_t underlineColour;  // 0-255
    uint8_t padding2[2];
    int32_t DontChangeSymbolBullet;
    int32_t DontChangeSymbol;
    int32_t DominatFontIsNotSymbol;
    int32_t symbolSelection;  // apply the ordinary way when the selection's own font is a symbol font
    int32_t mixedSymbol;      // written: the selection holds symbol text besides a leading bullet
    char dominantBulletFont[32];
    char dominantBulletChar;
    uint8_t padding3[3];
};

static_assert(sizeof(tagDatCharFormatEx) == 128, "the record is 128 bytes");
static_assert(offsetof(tagDatCharFormatEx, dwMask) == 4);
static_assert(offsetof(tagDatCharFormatEx, dwEffects) == 8);
static_assert(offsetof(tagDatCharFormatEx, yHeight) == 12);
static_assert(offsetof(tagDatCharFormatEx, yOffset) == 16);
static_assert(offsetof(tagDatCharFormatEx, crTextColor) == 20);
static_assert(offsetof(tagDatCharFormatEx, bCharSet) == 24);
static_assert(offsetof(tagDatCharFormatEx, bPitchAndFamily) == 25);
static_assert(offsetof(tagDatCharFormatEx, szFaceName) == 26);
static_assert(offsetof(tagDatCharFormatEx, undefinedMask) == 60);
static_assert(offsetof(tagDatCharFormatEx, underlineStyle) == 64);
static_assert(offsetof(tagDatCharFormatEx, underlineDouble) == 66);
static_assert(offsetof(tagDatCharFormatEx, underlineColour) == 68);
static_assert(offsetof(tagDatCharFormatEx, DontChangeSymbolBullet) == 72);
static_assert(offsetof(tagDatCharFormatEx, DontChangeSymbol) == 76);
static_assert(offsetof(tagDatCharFormatEx, DominatFontIsNotSymbol) == 80);
static_assert(offsetof(tagDatCharFormatEx, symbolSelection) == 84);
static_assert(offsetof(tagDatCharFormatEx, mixedSymbol) == 88);
static_assert(offsetof(tagDatCharFormatEx, dominantBulletFont) == 92);
static_assert(offsetof(tagDatCharFormatEx, dominantBulletChar) == 124);

// The underline code of a font record from its parts: style << 10, 0x100
// when double, the colour in the low byte; 0 when the style is 0.
int32_t MakeUnderlineCode(int32_t style, int32_t isDouble, int32_t colour);
// The parts of the low 16 bits of an underline code: -1 counts as a plain
// single underline (1024); -4096 (0xF000) gives only the colour, 16.
void SplitUnderlineCode(int32_t code, int16_t* style, int16_t* isDouble, int16_t* colour);

// The bullet of a laid-out paragraph as the face of its first line's font,
// ":" and the bullet character; empty for a paragraph without one (blank
// text, or a second character that is not a tab).
std::string BulletDescription(const TEXT* doc, const TEXTPAR* par);
