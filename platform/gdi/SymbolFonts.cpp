// The code-point tables of the table-mapped symbol faces (Wingdings, and the
// legacy bullet face whose letters 'A'..'O' name the fifteen standard
// bullets) and the glyph names of the Symbol encoding.
#include "SymbolFonts.h"

#include <platform/gdi/FontMapper.h>

namespace platform::gdi {
namespace {

struct Entry {
    char32_t primary;
    char32_t fallback;
};

// Wingdings codes 0x20..0xFF.  The first character is the symbol's own
// Unicode character; the second a close shape from the BMP for faces that
// lack the first (many of the first are in the supplementary planes).
constexpr Entry kWingdings[224] = {
    {0x0020, 0},       {0x1F589, 0x270F}, {0x2702, 0},       {0x2701, 0},        // 20
    {0x1F453, 0},      {0x1F56D, 0x237E}, {0x1F56E, 0},      {0x1F56F, 0},       // 24
    {0x1F57F, 0x260E}, {0x2706, 0},       {0x1F582, 0x2709}, {0x1F583, 0x2709},  // 28
    {0x1F4EA, 0x2709}, {0x1F4EB, 0x2709}, {0x1F4EC, 0x2709}, {0x1F4ED, 0x2709},  // 2C
    {0x1F4C1, 0x25AD}, {0x1F4C2, 0x25AD}, {0x1F4C4, 0x25AF}, {0x1F5CF, 0x25AF},  // 30
    {0x1F5D0, 0x25AF}, {0x1F5C4, 0x25A4}, {0x231B, 0},       {0x1F5AE, 0x2328},  // 34
    {0x1F5B0, 0},      {0x1F5B2, 0},      {0x1F5B3, 0},      {0x1F5B4, 0},       // 38
    {0x1F5AB, 0},      {0x1F5AC, 0},      {0x2707, 0},       {0x270D, 0},        // 3C
    {0x1F58E, 0x270D}, {0x270C, 0},       {0x1F44C, 0},      {0x1F44D, 0},       // 40
    {0x1F44E, 0},      {0x261C, 0},       {0x261E, 0},       {0x261D, 0},        // 44
    {0x261F, 0},       {0x1F590, 0x270B}, {0x263A, 0},       {0x1F610, 0x263A},  // 48
    {0x2639, 0},       {0x1F4A3, 0},      {0x2620, 0},       {0x1F3F3, 0x2690},  // 4C
    {0x1F3F1, 0x2691}, {0x2708, 0},       {0x263C, 0},       {0x1F4A7, 0},       // 50
    {0x2744, 0},       {0x1F546, 0x271D}, {0x271E, 0},       {0x1F548, 0x271F},  // 54
    {0x2720, 0},       {0x2721, 0},       {0x262A, 0},       {0x262F, 0},        // 58
    {0x1F549, 0},      {0x2638, 0},       {0x2648, 0},       {0x2649, 0},        // 5C
    {0x264A, 0},       {0x264B, 0},       {0x264C, 0},       {0x264D, 0},        // 60
    {0x264E, 0},       {0x264F, 0},       {0x2650, 0},       {0x2651, 0},        // 64
    {0x2652, 0},       {0x2653, 0},       {0x1F670, 0x0026}, {0x1F675, 0x0026},  // 68
    {0x25CF, 0},       {0x274D, 0},       {0x25A0, 0},       {0x25A1, 0},        // 6C
    {0x1F790, 0x25FB}, {0x2751, 0},       {0x2752, 0},       {0x2B27, 0x29EB},   // 70
    {0x29EB, 0},       {0x25C6, 0},       {0x2756, 0},       {0x2B25, 0x2666},   // 74
    {0x2327, 0},       {0x2BB9, 0x2353},  {0x2318, 0},       {0x1F3F5, 0x2740},  // 78
    {0x1F3F6, 0x273F}, {0x1F676, 0x275D}, {0x1F677, 0x275E}, {0, 0},             // 7C
    {0x24EA, 0},       {0x2460, 0},       {0x2461, 0},       {0x2462, 0},        // 80
    {0x2463, 0},       {0x2464, 0},       {0x2465, 0},       {0x2466, 0},        // 84
    {0x2467, 0},       {0x2468, 0},       {0x2469, 0},       {0x24FF, 0},        // 88
    {0x2776, 0},       {0x2777, 0},       {0x2778, 0},       {0x2779, 0},        // 8C
    {0x277A, 0},       {0x277B, 0},       {0x277C, 0},       {0x277D, 0},        // 90
    {0x277E, 0},       {0x277F, 0},       {0x1F662, 0x2767}, {0x1F660, 0x2767},  // 94
    {0x1F661, 0x2767}, {0x1F663, 0x2767}, {0x1F65E, 0x2766}, {0x1F65C, 0x2766},  // 98
    {0x1F65D, 0x2766}, {0x1F65F, 0x2766}, {0x00B7, 0},       {0x2022, 0},        // 9C
    {0x25AA, 0},       {0x26AA, 0x25CB},  {0x1F786, 0x25EF}, {0x1F788, 0x25C9},  // A0
    {0x25C9, 0},       {0x25CE, 0},       {0x1F53F, 0x274D}, {0x25AA, 0},        // A4
    {0x25FB, 0},       {0x1F7C2, 0x2726}, {0x2726, 0},       {0x2605, 0},        // A8
    {0x2736, 0},       {0x2734, 0},       {0x2739, 0},       {0x2735, 0},        // AC
    {0x2BD0, 0x2316},  {0x2316, 0},       {0x27E1, 0x25C7},  {0x2311, 0},        // B0
    {0x2BD1, 0x2753},  {0x272A, 0},       {0x2730, 0},       {0x1F550, 0x25F7},  // B4
    {0x1F551, 0x25F7}, {0x1F552, 0x25F7}, {0x1F553, 0x25F7}, {0x1F554, 0x25F7},  // B8
    {0x1F555, 0x25F6}, {0x1F556, 0x25F6}, {0x1F557, 0x25F5}, {0x1F558, 0x25F5},  // BC
    {0x1F559, 0x25F4}, {0x1F55A, 0x25F4}, {0x1F55B, 0x25F4}, {0x2BB0, 0x21B2},   // C0
    {0x2BB1, 0x21B3},  {0x2BB2, 0x21B0},  {0x2BB3, 0x21B1},  {0x2BB4, 0x21B2},   // C4
    {0x2BB5, 0x21B3},  {0x2BB6, 0x21B0},  {0x2BB7, 0x21B1},  {0x1F668, 0x2766},  // C8
    {0x1F669, 0x2766}, {0x1F66A, 0x2766}, {0x1F66B, 0x2766}, {0x1F66C, 0x2767},  // CC
    {0x1F66D, 0x2767}, {0x1F66E, 0x2767}, {0x1F66F, 0x2767}, {0x1F667, 0x2766},  // D0
    {0x1F666, 0x2766}, {0x232B, 0},       {0x2326, 0},       {0x2B98, 0x25C0},   // D4
    {0x2B9A, 0x25B6},  {0x2B99, 0x25B2},  {0x2B9B, 0x25BC},  {0x2B88, 0x25C0},   // D8
    {0x2B8A, 0x25B6},  {0x2B89, 0x25B2},  {0x2B8B, 0x25BC},  {0x1F868, 0x2190},  // DC
    {0x1F86A, 0x2192}, {0x1F869, 0x2191}, {0x1F86B, 0x2193}, {0x1F86C, 0x2196},  // E0
    {0x1F86D, 0x2197}, {0x1F86F, 0x2199}, {0x1F86E, 0x2198}, {0x1F878, 0x2B05},  // E4
    {0x1F87A, 0x27A1}, {0x1F879, 0x2B06}, {0x1F87B, 0x2B07}, {0x1F87C, 0x2B09},  // E8
    {0x1F87D, 0x2B08}, {0x1F87F, 0x2B0B}, {0x1F87E, 0x2B0A}, {0x21E6, 0},        // EC
    {0x21E8, 0},       {0x21E7, 0},       {0x21E9, 0},       {0x2B04, 0},        // F0
    {0x21F3, 0},       {0x2B00, 0},       {0x2B01, 0},       {0x2B03, 0},        // F4
    {0x2B02, 0},       {0x25AD, 0},       {0x25AB, 0},       {0x2717, 0},        // F8
    {0x2713, 0},       {0x2612, 0},       {0x2611, 0},       {0x229E, 0},        // FC
};

// The legacy bullet face: 'A' + n is standard bullet n, the shapes of
// Wingdings 0x9F, 0x6C, 0x77, 0x75, 0xA7, 0x6E, Symbol 0xB0, Wingdings 0x6D,
// Symbol 0xE0 (twice), Wingdings 0xFA, 0xA8 and Symbol 0x2A, 0x2D, 0x6F.
constexpr Entry kLegacyBullets[15] = {
    {0x2022, 0}, {0x25CF, 0}, {0x2B25, 0x2666}, {0x25C6, 0}, {0x25AA, 0},
    {0x25A0, 0}, {0x00B0, 0}, {0x274D, 0},      {0x25CA, 0}, {0x25CA, 0},
    {0x25AB, 0}, {0x25FB, 0}, {0x2217, 0},      {0x2212, 0}, {0x03BF, 0},
};

// The Adobe Symbol encoding, codes 0x20..0xFF, by glyph name: the symbol
// face is reached through its glyph names, which hold the encoding whatever
// character maps the face file carries.
constexpr const char* kSymbolGlyphNames[224] = {
    "space", "exclam", "universal", "numbersign", "existential", "percent", "ampersand", "suchthat",
    "parenleft", "parenright", "asteriskmath", "plus", "comma", "minus", "period", "slash", "zero", "one",
    "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal",
    "greater", "question", "congruent", "Alpha", "Beta", "Chi", "Delta", "Epsilon", "Phi", "Gamma", "Eta",
    "Iota", "theta1", "Kappa", "Lambda", "Mu", "Nu", "Omicron", "Pi", "Theta", "Rho", "Sigma", "Tau",
    "Upsilon", "sigma1", "Omega", "Xi", "Psi", "Zeta", "bracketleft", "therefore", "bracketright",
    "perpendicular", "underscore", "radicalex", "alpha", "beta", "chi", "delta", "epsilon", "phi", "gamma",
    "eta", "iota", "phi1", "kappa", "lambda", "mu", "nu", "omicron", "pi", "theta", "rho", "sigma", "tau",
    "upsilon", "omega1", "omega", "xi", "psi", "zeta", "braceleft", "bar", "braceright", "similar", nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Euro",
    "Upsilon1", "minute", "lessequal", "fraction", "infinity", "florin", "club", "diamond", "heart", "spade",
    "arrowboth", "arrowleft", "arrowup", "arrowright", "arrowdown", "degree", "plusminus", "second",
    "greaterequal", "multiply", "proportional", "partialdiff", "bullet", "divide", "notequal", "equivalence",
    "approxequal", "ellipsis", "arrowvertex", "arrowhorizex", "carriagereturn", "aleph", "Ifraktur",
    "Rfraktur", "weierstrass", "circlemultiply", "circleplus", "emptyset", "intersection", "union",
    "propersuperset", "reflexsuperset", "notsubset", "propersubset", "reflexsubset", "element", "notelement",
    "angle", "gradient", "registerserif", "copyrightserif", "trademarkserif", "product", "radical", "dotmath",
    "logicalnot", "logicaland", "logicalor", "arrowdblboth", "arrowdblleft", "arrowdblup", "arrowdblright",
    "arrowdbldown", "lozenge", "angleleft", "registersans", "copyrightsans", "trademarksans", "summation",
    "parenlefttp", "parenleftex", "parenleftbt", "bracketlefttp", "bracketleftex", "bracketleftbt",
    "bracelefttp", "braceleftmid", "braceleftbt", "braceex", nullptr, "angleright", "integral", "integraltp",
    "integralex", "integralbt", "parenrighttp", "parenrightex", "parenrightbt", "bracketrighttp",
    "bracketrightex", "bracketrightbt", "bracerighttp", "bracerightmid", "bracerightbt", nullptr,
};

}  // namespace

const char* SymbolGlyphName(unsigned char code) { return code >= 0x20 ? kSymbolGlyphNames[code - 0x20] : nullptr; }

std::array<char32_t, 2> SymbolCandidates(FontEncoding encoding, unsigned char code) {
    Entry e{0, 0};
    switch (encoding) {
    case FontEncoding::Wingdings:
        if (code >= 0x20) e = kWingdings[code - 0x20];
        break;
    case FontEncoding::LegacyBullets:
        if (code == 0x20) e = {0x20, 0};
        else if (code >= 'A' && code <= 'O') e = kLegacyBullets[code - 'A'];
        break;
    default:
        break;
    }
    return {e.primary, e.fallback};
}

}  // namespace platform::gdi
