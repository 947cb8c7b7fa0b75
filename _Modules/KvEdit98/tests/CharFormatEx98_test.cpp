// The extended character format: the record's fields under each setter, how
// a raw record reads (mixed effects, sentinels), the underline words, the
// conversions to and from the format library's value and LOGFONT, merging,
// equality, the guards and the dominant bullet, and the table of formats.
#include <CharFormatEx98.h>
#include <KvCharFormat2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

typedef CTriStateUnderlineType UT;

// Gives the tests the record itself.
class RecordProbe : public CCharFormatEx98 {
public:
    RecordProbe() = default;
    RecordProbe(const CCharFormatEx98& other) : CCharFormatEx98(other) {}
    tagDatCharFormatEx& Rec() { return m_cf; }
    const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(&m_cf); }
    int GuardBullet() const { return GetDontChangeSymbolBullet(); }
    int GuardSymbol() const { return GetDontChangeSymbol(); }
    void SetDominantNotSymbol(int value) { SetDominatFontIsNotSymbol(value); }
    int DominantNotSymbol() const { return GetDominatFontIsNotSymbol(); }
};

TEST(CharFormatEx98, AFreshFormatIsZeroWithCbSize60AndReadsEffectsFalseAndValuesUndefined) {
    RecordProbe f;
    EXPECT_EQ(f.Rec().cbSize, 60u);
    for (int i = 4; i < 128; ++i)
        EXPECT_EQ(f.Bytes()[i], 0) << "byte " << i;
    for (CTriStateBOOL e : {f.GetBold(), f.GetItalic(), f.GetAllCaps()}) {
        EXPECT_TRUE(e.IsDefined());
        EXPECT_FALSE(e.GetValue());
    }
    EXPECT_FALSE(f.GetHeight().IsDefined());
    EXPECT_FALSE(f.GetOffset().IsDefined());
    EXPECT_FALSE(f.GetTextColor().IsDefined());
    EXPECT_FALSE(f.GetFaceName().IsDefined());
    EXPECT_FALSE(f.GetCharSet().IsDefined());
    EXPECT_TRUE(f.GetUnderlineType().IsDefined());
    EXPECT_EQ(f.GetUnderlineType().GetValue(), UT::UNDERLINE_NONE);

    f.SetAllMasksOn();
    EXPECT_EQ(f.GetMask(), 0xF0000017u);
    f.Rec().chBullet = 'x';
    f.Init();
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_EQ(f.Rec().chBullet, 0);
    EXPECT_EQ(f.Rec().cbSize, 60u);
}

TEST(CharFormatEx98, CopiesCarryAllHundredTwentyEightBytes) {
    RecordProbe f;
    memset(&f.Rec(), 0x5A, sizeof f.Rec());
    RecordProbe copied(f);
    EXPECT_EQ(memcmp(copied.Bytes(), f.Bytes(), 128), 0);
    RecordProbe assigned;
    assigned = f;
    EXPECT_EQ(memcmp(assigned.Bytes(), f.Bytes(), 128), 0);
}

// Each effect index: the bit it owns in the mask, the effects and the
// undefined effects, as a value is set TRUE, FALSE and undefined.
TEST(CharFormatEx98, EffectsSetTheirBitInMaskEffectsAndUndefinedEffects) {
    struct Row {
        CCharFormatEx98::EFFECT effect;
        DWORD bit;
        int (CCharFormatEx98::*is)() const;
    } rows[] = {
        {CCharFormatEx98::EFFECT_BOLD, 0x1, &CCharFormatEx98::IsBold},
        {CCharFormatEx98::EFFECT_ITALIC, 0x2, &CCharFormatEx98::IsItalic},
        {CCharFormatEx98::EFFECT_ALLCAPS, 0x10, &CCharFormatEx98::IsAllCaps},
    };
    for (const Row& r : rows) {
        RecordProbe f;
        f.SetEffect(r.effect, CTriStateBOOL());
        EXPECT_EQ(f.Rec().dwMask, 0u) << r.bit;
        EXPECT_EQ(f.Rec().dwEffects, 0u) << r.bit;
        EXPECT_EQ(f.Rec().dwUndefinedEffects, r.bit) << r.bit;
        EXPECT_FALSE(f.GetEffect(r.effect).IsDefined()) << r.bit;
        EXPECT_EQ((f.*r.is)(), 0) << r.bit;

        f.SetEffect(r.effect, CTriStateBOOL(7));
        EXPECT_EQ(f.Rec().dwMask, r.bit) << r.bit;
        EXPECT_EQ(f.Rec().dwEffects, r.bit) << r.bit;
        EXPECT_EQ(f.Rec().dwUndefinedEffects, 0u) << r.bit;
        EXPECT_EQ(f.GetEffect(r.effect).GetValue(), TRUE) << r.bit;
        EXPECT_EQ((f.*r.is)(), 1) << r.bit;

        f.SetEffect(r.effect, CTriStateBOOL(FALSE));
        EXPECT_EQ(f.Rec().dwMask, r.bit) << r.bit;
        EXPECT_EQ(f.Rec().dwEffects, 0u) << r.bit;
        EXPECT_TRUE(f.GetEffect(r.effect).IsDefined()) << r.bit;
        EXPECT_EQ((f.*r.is)(), 0) << r.bit;
    }
    // An index that names no effect reads undefined and changes nothing.
    RecordProbe f;
    f.SetEffect((CCharFormatEx98::EFFECT)3, CTriStateBOOL(TRUE));
    f.SetEffect((CCharFormatEx98::EFFECT)-1, CTriStateBOOL());
    EXPECT_EQ(memcmp(f.Bytes(), RecordProbe().Bytes(), 128), 0);
    EXPECT_FALSE(f.GetEffect((CCharFormatEx98::EFFECT)3).IsDefined());
}

// How a record the control filled reads: the effect bits by the two effect
// words alone, whatever the mask; values by their mask bit and sentinel.
TEST(CharFormatEx98, ARecordReadsMixedFromTheUndefinedEffectsAndTheSentinels) {
    struct Row {
        const char* what;
        DWORD mask, effects, undefinedEffects;
        bool boldDefined;
        int bold;
    } effects[] = {
        {"set in effects", 0, 0x1, 0, true, 1},
        {"set in both words", 0x1, 0x1, 0x1, true, 1},
        {"clear, undefined", 0x1, 0, 0x1, false, 0},
        {"clear in both, mask off", 0, 0, 0, true, 0},
    };
    for (const Row& r : effects) {
        RecordProbe f;
        f.Rec().dwMask = r.mask;
        f.Rec().dwEffects = r.effects;
        f.Rec().dwUndefinedEffects = r.undefinedEffects;
        EXPECT_EQ(f.GetBold().IsDefined(), r.boldDefined) << r.what;
        EXPECT_EQ(f.GetBold().GetValue(), r.bold) << r.what;
    }

    RecordProbe f;
    f.Rec().dwMask = 0xF0000000;
    f.Rec().yHeight = -4096;
    f.Rec().yOffset = -4096;
    f.Rec().crTextColor = (COLORREF)-4096;
    f.Rec().bCharSet = 2;
    EXPECT_FALSE(f.GetHeight().IsDefined());
    EXPECT_FALSE(f.GetOffset().IsDefined());
    EXPECT_FALSE(f.GetTextColor().IsDefined());
    // An empty face reads undefined, its character set still defined.
    EXPECT_FALSE(f.GetFaceName().IsDefined());
    EXPECT_TRUE(f.GetCharSet().IsDefined());
    EXPECT_EQ(f.GetCharSet().GetValue(), 2);

    f.Rec().yHeight = 240;
    f.Rec().yOffset = 0;
    f.Rec().crTextColor = 0x0000FF;
    strcpy(f.Rec().szFaceName, "Arial");
    EXPECT_EQ(f.GetHeight().GetValue(), 240);
    EXPECT_TRUE(f.GetOffset().IsDefined());
    EXPECT_EQ(f.GetTextColor().GetValue(), 0x0000FFu);
    EXPECT_EQ(f.GetFaceName().GetString(), "Arial");

    f.Rec().dwMask = 0;
    EXPECT_FALSE(f.GetHeight().IsDefined());
    EXPECT_FALSE(f.GetOffset().IsDefined());
    EXPECT_FALSE(f.GetTextColor().IsDefined());
    EXPECT_FALSE(f.GetFaceName().IsDefined());
    EXPECT_FALSE(f.GetCharSet().IsDefined());
}

TEST(CharFormatEx98, HeightIsStoredNegativeAndItsUndefinedLeavesTheField) {
    for (int given : {240, -240}) {
        RecordProbe f;
        f.SetHeight(CTriStateInt(given));
        EXPECT_EQ(f.Rec().yHeight, -240) << given;
        EXPECT_EQ(f.Rec().dwMask, 0x80000000u) << given;
        EXPECT_EQ(f.GetHeight().GetValue(), 240) << given;
        f.SetHeight(CTriStateInt());
        EXPECT_EQ(f.Rec().dwMask, 0u);
        EXPECT_EQ(f.Rec().yHeight, -240);
    }
    RecordProbe f;
    f.SetHeight(CTriStateInt(INT_MIN));
    EXPECT_EQ(f.GetHeight().GetValue(), INT_MAX);
}

TEST(CharFormatEx98, OffsetAndColourWriteTheSentinelWhenUndefined) {
    RecordProbe f;
    f.SetOffset(CTriStateInt(-60));
    EXPECT_EQ(f.Rec().yOffset, -60);
    EXPECT_EQ(f.GetOffset().GetValue(), -60);
    f.SetOffset(CTriStateInt());
    EXPECT_EQ(f.Rec().yOffset, -4096);
    EXPECT_EQ(f.Rec().dwMask, 0u);

    // The automatic-colour bit goes from both effect words either way.
    for (bool defined : {true, false}) {
        RecordProbe c;
        c.Rec().dwEffects = 0x40000001;
        c.Rec().dwUndefinedEffects = 0x40000002;
        c.SetTextColor(defined ? CTriStateCOLORREF(0x800000) : CTriStateCOLORREF());
        EXPECT_EQ(c.Rec().dwEffects, 0x1u) << defined;
        EXPECT_EQ(c.Rec().dwUndefinedEffects, 0x2u) << defined;
        EXPECT_EQ(c.Rec().dwMask, defined ? 0x40000000u : 0u);
        EXPECT_EQ(c.Rec().crTextColor, defined ? 0x800000u : (COLORREF)-4096);
        EXPECT_EQ(c.GetTextColor().IsDefined(), defined);
    }
}

TEST(CharFormatEx98, TheFaceIsCutTo31CharactersAndTravelsWithItsCharacterSet) {
    RecordProbe f;
    memset(f.Rec().szBulletFaceName, 0x7F, 32);  // the field after the face's neighbours
    const std::string longName(40, 'F');
    f.SetFaceName(CTriStateString(CString(longName.c_str())), 2);
    EXPECT_EQ(f.Rec().dwMask, 0x20000000u);
    EXPECT_EQ(std::string(f.Rec().szFaceName), std::string(31, 'F'));
    EXPECT_EQ(f.Rec().szFaceName[31], 0);
    EXPECT_EQ(f.Rec().bReserved1[0], 0);
    EXPECT_EQ(f.Rec().bCharSet, 2);
    EXPECT_EQ(f.GetCharSet().GetValue(), 2);

    f.SetFaceName(CTriStateString(CString("Symbol")), 2);
    EXPECT_EQ(f.Rec().szFaceName[7], 0);  // the longer name's tail is cleared
    f.SetFaceName(CTriStateString(), 2);
    EXPECT_EQ(f.Rec().dwMask, 0u);
    EXPECT_EQ(f.Rec().bCharSet, 0);
    for (char c : f.Rec().szFaceName)
        EXPECT_EQ(c, 0);
    EXPECT_EQ((BYTE)f.Rec().szBulletFaceName[0], 0x7F);
}

// The underline types by the description table: the words each stores and
// the type the words read back as.
TEST(CharFormatEx98, UnderlineTypesMapToStyleAndDoubleWords) {
    struct Row {
        UT::UNDERLINE_TYPE type;
        WORD style, isDouble;
        bool bit;
    } rows[] = {
        {UT::UNDERLINE_NONE, 0, 0, false},         {UT::UNDERLINE_SINGLE, 1, 0, true},
        {UT::UNDERLINE_DASH, 2, 0, true},          {UT::UNDERLINE_DOTTED, 3, 0, true},
        {UT::UNDERLINE_DOUBLE, 1, 1, true},        {UT::UNDERLINE_DOUBLE_DASH, 2, 1, true},
        {UT::UNDERLINE_DOUBLE_DOTTED, 3, 1, true},
    };
    for (const Row& r : rows) {
        RecordProbe f;
        f.Rec().wUnderlineColor = 9;
        f.Rec().dwUndefinedEffects = 0x4;
        f.SetUnderlineType(UT(r.type));
        EXPECT_EQ(f.Rec().wUnderlineStyle, r.style) << r.type;
        EXPECT_EQ(f.Rec().wUnderlineDouble, r.isDouble) << r.type;
        EXPECT_EQ(f.Rec().wUnderlineColor, 0) << r.type;
        EXPECT_EQ(f.Rec().dwMask, 0x4u) << r.type;
        EXPECT_EQ(f.Rec().dwEffects, r.bit ? 0x4u : 0u) << r.type;
        EXPECT_EQ(f.Rec().dwUndefinedEffects, 0u) << r.type;
        EXPECT_TRUE(f.GetUnderlineType().IsDefined()) << r.type;
        EXPECT_EQ(f.GetUnderlineType().GetValue(), r.type) << r.type;
    }

    RecordProbe f;
    f.SetUnderlineType(UT(UT::UNDERLINE_DOUBLE_DASH));
    f.SetUnderlineType(UT());
    EXPECT_EQ(f.Rec().wUnderlineStyle, 0);
    EXPECT_EQ(f.Rec().wUnderlineDouble, 0);
    EXPECT_EQ(f.Rec().dwMask, 0u);
    EXPECT_EQ(f.Rec().dwUndefinedEffects, 0x4u);
    EXPECT_FALSE(f.GetUnderlineType().IsDefined());

    // A type outside the table underlines with no style.
    f.SetUnderlineType(UT((UT::UNDERLINE_TYPE)2));
    EXPECT_EQ(f.Rec().dwEffects, 0x4u);
    EXPECT_EQ(f.Rec().wUnderlineStyle, 0);
}

TEST(CharFormatEx98, UnderlineWordsAsTheControlLeavesThemReadAsTheTextShows) {
    struct Row {
        const char* what;
        DWORD effects;
        WORD style, isDouble;
        UT::UNDERLINE_TYPE expected;
    } rows[] = {
        {"bit on, no style", 0x4, 0, 0, UT::UNDERLINE_NONE},
        {"bit on, a double flag other than 1", 0x4, 3, 2, UT::UNDERLINE_DOUBLE_DOTTED},
        {"bit on, a style outside the table", 0x4, 9, 0, UT::UNDERLINE_SINGLE},
        // The control fills the words only for underlined text, so words
        // left from an earlier use say nothing once the bit is clear.
        {"bit clear, words left behind", 0, 2, 1, UT::UNDERLINE_NONE},
    };
    for (const Row& r : rows) {
        RecordProbe f;
        f.Rec().dwMask = 0x4;
        f.Rec().dwEffects = r.effects;
        f.Rec().wUnderlineStyle = r.style;
        f.Rec().wUnderlineDouble = r.isDouble;
        EXPECT_EQ(f.GetUnderlineType().GetValue(), r.expected) << r.what;
        EXPECT_TRUE(f.GetUnderlineType().IsDefined()) << r.what;
    }
}

TEST(CharFormatEx98, SetFromLogFontTakesHeightFaceWeightItalicAndUnderline) {
    struct Row {
        LONG weight;
        bool boldDefined;
        int bold;
    } weights[] = {{0, false, 0}, {400, true, 0}, {549, true, 0}, {550, true, 1}, {700, true, 1}};
    for (const Row& r : weights) {
        LOGFONTA lf = {};
        lf.lfWeight = r.weight;
        RecordProbe f;
        f.SetOffset(CTriStateInt(30));
        f.SetTextColor(CTriStateCOLORREF(0xFF));
        f.SetFromLogFont(&lf);
        EXPECT_EQ(f.GetBold().IsDefined(), r.boldDefined) << r.weight;
        EXPECT_EQ(f.IsBold(), r.bold) << r.weight;
        // A zero height and an empty face are defined values.
        EXPECT_TRUE(f.GetHeight().IsDefined());
        EXPECT_EQ(f.GetHeight().GetValue(), 0);
        EXPECT_EQ(f.Rec().dwMask & 0x20000000u, 0x20000000u);
        EXPECT_EQ(f.GetOffset().GetValue(), 30);
        EXPECT_EQ(f.GetTextColor().GetValue(), 0xFFu);
    }

    LOGFONTA lf = {};
    lf.lfHeight = -280;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfCharSet = 2;
    memset(lf.lfFaceName, 'S', sizeof lf.lfFaceName);  // no terminator
    RecordProbe f;
    f.SetFromLogFont(&lf);
    EXPECT_EQ(f.GetHeight().GetValue(), 280);
    EXPECT_EQ(f.IsItalic(), 1);
    EXPECT_EQ(f.GetUnderlineType().GetValue(), UT::UNDERLINE_SINGLE);
    EXPECT_EQ(f.GetFaceName().GetString(), CString(std::string(31, 'S').c_str()));
    EXPECT_EQ(f.GetCharSet().GetValue(), 2);

    f.SetFromLogFont(nullptr);
    EXPECT_EQ(f.GetHeight().GetValue(), 280);
}

TEST(CharFormatEx98, GetLogFontGivesTheFontOfTheFormat) {
    RecordProbe f;
    f.SetHeight(CTriStateInt(240));
    f.SetFaceName(CTriStateString(CString("Times New Roman")), 0);
    f.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL(TRUE));
    f.SetEffect(CCharFormatEx98::EFFECT_ITALIC, CTriStateBOOL(TRUE));
    f.SetUnderlineType(UT(UT::UNDERLINE_DOTTED));
    f.Rec().bCharSet = 238;
    f.Rec().bPitchAndFamily = 0x22;
    LOGFONTA lf;
    memset(&lf, 0xCC, sizeof lf);
    f.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -240);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 238);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfClipPrecision, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf.lfFaceName[31], 0);

    // Undefined values give the plain font.
    RecordProbe mixed;
    mixed.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL());
    mixed.SetUnderlineType(UT());
    mixed.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfFaceName[0], 0);
    mixed.GetLogFont(nullptr);
}

CKvCharFormat2 FullLibraryFormat() {
    CKvCharFormat2 k;
    k.SetFaceName(CTriStateString(CString("Wingdings")));
    k.SetCharSet(CTriStateInt(2));
    k.SetHeight(CTriStateInt(320));
    k.SetTextColor(CTriStateCOLORREF(0x008000));
    k.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    k.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(FALSE));
    k.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(TRUE));
    k.SetOffset(CTriStateInt(-40));
    k.SetUnderlineType(UT(UT::UNDERLINE_DOUBLE_DASH));
    return k;
}

TEST(CharFormatEx98, CopyFromTakesTheLibraryValueAttributeByAttribute) {
    RecordProbe f;
    f.Rec().chBullet = 'z';  // Init clears what came before
    f.CopyFrom(FullLibraryFormat());
    EXPECT_EQ(f.Rec().chBullet, 0);
    EXPECT_EQ(f.Rec().cbSize, 60u);
    EXPECT_EQ(f.GetFaceName().GetString(), "Wingdings");
    EXPECT_EQ(f.Rec().bCharSet, 2);
    EXPECT_EQ(f.Rec().yHeight, -320);
    EXPECT_EQ(f.GetTextColor().GetValue(), 0x008000u);
    EXPECT_EQ(f.Rec().dwEffects, 0x1u | 0x10u | 0x4u);  // bold, all capitals, underline
    EXPECT_EQ(f.Rec().dwUndefinedEffects, 0u);
    EXPECT_EQ(f.GetOffset().GetValue(), -40);
    EXPECT_EQ(f.GetUnderlineType().GetValue(), UT::UNDERLINE_DOUBLE_DASH);
    EXPECT_EQ(f.GetMask(), 0xF0000017u);

    // An empty library value: every attribute undefined, a face without its
    // character set, the automatic colour passed on as -1.
    CKvCharFormat2 open;
    open.SetFaceName(CTriStateString(CString("Arial")));
    open.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    f.CopyFrom(open);
    EXPECT_EQ(f.Rec().bCharSet, 0);
    EXPECT_EQ(f.GetFaceName().GetString(), "Arial");
    EXPECT_EQ(f.Rec().crTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(f.Rec().dwEffects & 0x40000000u, 0u);
    for (CTriStateBOOL e : {f.GetBold(), f.GetItalic(), f.GetAllCaps()})
        EXPECT_FALSE(e.IsDefined());
    EXPECT_FALSE(f.GetHeight().IsDefined());
    EXPECT_FALSE(f.GetOffset().IsDefined());
    EXPECT_FALSE(f.GetUnderlineType().IsDefined());
    EXPECT_EQ(f.GetMask(), 0x60000000u);
}

TEST(CharFormatEx98, CopyToGivesTheLibraryValueBack) {
    CCharFormatEx98 f;
    f.CopyFrom(FullLibraryFormat());
    CKvCharFormat2 k;
    k.SetWeight(CTriStateInt(900));  // cleared first
    f.CopyTo(&k);
    EXPECT_FALSE(k.GetWeight().IsDefined());
    EXPECT_EQ(k.GetFaceName().GetString(), "Wingdings");
    EXPECT_EQ(k.GetCharSet().GetValue(), 2);
    EXPECT_EQ(k.GetHeight().GetValue(), 320);
    EXPECT_EQ(k.GetTextColor().GetValue(), 0x008000u);
    EXPECT_TRUE(k.GetBold().GetValue());
    EXPECT_TRUE(k.GetItalic().IsDefined());
    EXPECT_FALSE(k.GetItalic().GetValue());
    EXPECT_TRUE(k.GetAllCaps().GetValue());
    EXPECT_EQ(k.GetOffset().GetValue(), -40);
    EXPECT_EQ(k.GetUnderlineType().GetValue(), UT::UNDERLINE_DOUBLE_DASH);
    EXPECT_TRUE(k.GetEffect(CKvCharFormatBase::EFFECT_UNDERLINE).GetValue());

    // Mixed values stay mixed; the automatic colour comes back automatic.
    CCharFormatEx98 mixed;
    mixed.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL());
    mixed.SetUnderlineType(UT());
    mixed.SetTextColor(CTriStateCOLORREF((COLORREF)-1));
    mixed.CopyTo(&k);
    EXPECT_FALSE(k.GetBold().IsDefined());
    EXPECT_FALSE(k.GetUnderlineType().IsDefined());
    EXPECT_FALSE(k.GetEffect(CKvCharFormatBase::EFFECT_UNDERLINE).IsDefined());
    EXPECT_FALSE(k.GetFaceName().IsDefined());
    EXPECT_FALSE(k.GetCharSet().IsDefined());
    EXPECT_FALSE(k.GetHeight().IsDefined());
    EXPECT_EQ(k.GetTextColor().GetValue(), (COLORREF)CKvCharFormatBase::AUTO_COLOR);
    EXPECT_EQ(k.GetCHARFORMAT2().dwEffects & CFE_AUTOCOLOR, (DWORD)CFE_AUTOCOLOR);

    CCharFormatEx98 plain;
    plain.CopyTo(&k);
    EXPECT_TRUE(k.GetEffect(CKvCharFormatBase::EFFECT_UNDERLINE).IsDefined());
    EXPECT_FALSE(k.GetEffect(CKvCharFormatBase::EFFECT_UNDERLINE).GetValue());
    f.CopyTo(nullptr);
}

CCharFormatEx98 FullFormat() {
    CCharFormatEx98 f;
    f.CopyFrom(FullLibraryFormat());
    return f;
}

// Each attribute of the merge: what the other format holds for it, and
// whether this format's attribute ends defined.
TEST(CharFormatEx98, MarkConflictsAsUndefinedOpensOnlyWhatTheOtherDefinesDifferently) {
    struct Row {
        const char* what;
        void (*change)(CCharFormatEx98&);
        bool (*defined)(const CCharFormatEx98&);
    } rows[] = {
        {"bold", [](CCharFormatEx98& o) { o.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL(FALSE)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetBold().IsDefined(); }},
        {"italic", [](CCharFormatEx98& o) { o.SetEffect(CCharFormatEx98::EFFECT_ITALIC, CTriStateBOOL(TRUE)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetItalic().IsDefined(); }},
        {"all capitals", [](CCharFormatEx98& o) { o.SetEffect(CCharFormatEx98::EFFECT_ALLCAPS, CTriStateBOOL(0)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetAllCaps().IsDefined(); }},
        {"underline", [](CCharFormatEx98& o) { o.SetUnderlineType(UT(UT::UNDERLINE_DOUBLE)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetUnderlineType().IsDefined(); }},
        {"offset", [](CCharFormatEx98& o) { o.SetOffset(CTriStateInt(40)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetOffset().IsDefined(); }},
        {"face", [](CCharFormatEx98& o) { o.SetFaceName(CTriStateString(CString("wingdings")), 2); },
         [](const CCharFormatEx98& f) { return (bool)f.GetFaceName().IsDefined(); }},
        {"height", [](CCharFormatEx98& o) { o.SetHeight(CTriStateInt(200)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetHeight().IsDefined(); }},
        {"colour", [](CCharFormatEx98& o) { o.SetTextColor(CTriStateCOLORREF(0)); },
         [](const CCharFormatEx98& f) { return (bool)f.GetTextColor().IsDefined(); }},
    };
    for (const Row& r : rows) {
        CCharFormatEx98 mine = FullFormat(), other = FullFormat();
        mine.MarkConflictsAsUndefined(other);
        EXPECT_TRUE(mine == FullFormat()) << r.what << ": equal formats stay as they are";

        r.change(other);
        mine.MarkConflictsAsUndefined(other);
        EXPECT_FALSE(r.defined(mine)) << r.what;
        // Only that attribute opened.
        for (const Row& s : rows) {
            if (&s != &r) {
                EXPECT_TRUE(s.defined(mine)) << r.what << " opened " << s.what;
            }
        }
    }

    // The other's undefined values leave this format's alone; a value this
    // format lacks is opened when the other defines it.
    CCharFormatEx98 mine = FullFormat(), open;
    open.SetTextColor(CTriStateCOLORREF());
    mine.MarkConflictsAsUndefined(open);
    EXPECT_EQ(mine.GetTextColor().GetValue(), 0x008000u);
    EXPECT_EQ(mine.GetHeight().GetValue(), 320);
    CCharFormatEx98 lacking;
    lacking.MarkConflictsAsUndefined(FullFormat());
    EXPECT_FALSE(lacking.GetOffset().IsDefined());
    EXPECT_FALSE(lacking.GetBold().IsDefined());
    EXPECT_EQ(lacking.GetCharSet().IsDefined(), FALSE);
}

TEST(CharFormatEx98, CopySelectedAttributesCopiesTheMaskedAttributesOnly) {
    RecordProbe target;
    target.CopySelectedAttributes(FullFormat(), 0x1 | 0x4 | 0x20000000);
    EXPECT_EQ(target.IsBold(), 1);
    EXPECT_EQ(target.GetUnderlineType().GetValue(), UT::UNDERLINE_DOUBLE_DASH);
    EXPECT_EQ(target.GetFaceName().GetString(), "Wingdings");
    EXPECT_EQ(target.GetCharSet().GetValue(), 2);
    EXPECT_FALSE(target.GetHeight().IsDefined());
    EXPECT_FALSE(target.GetOffset().IsDefined());
    EXPECT_FALSE(target.GetTextColor().IsDefined());
    EXPECT_EQ(target.IsAllCaps(), 0);

    target.CopySelectedAttributes(FullFormat(), 0xF0000017);
    EXPECT_TRUE(target == FullFormat());

    // Undefined values copy as undefined.
    CCharFormatEx98 open;
    open.SetEffect(CCharFormatEx98::EFFECT_ITALIC, CTriStateBOOL());
    target.CopySelectedAttributes(open, 0x2 | 0x20000000 | 0x80000000 | 0x40000000 | 0x10000000);
    EXPECT_FALSE(target.GetItalic().IsDefined());
    EXPECT_FALSE(target.GetFaceName().IsDefined());
    EXPECT_EQ(target.Rec().bCharSet, 0);
    EXPECT_FALSE(target.GetHeight().IsDefined());
    EXPECT_FALSE(target.GetTextColor().IsDefined());
    EXPECT_FALSE(target.GetOffset().IsDefined());
    EXPECT_EQ(target.IsBold(), 1);
}

// Which fields take part in the comparison of two formats.
TEST(CharFormatEx98, EqualityComparesTheCharacterPartAndTheUndefinedEffects) {
    struct Row {
        const char* what;
        void (*change)(tagDatCharFormatEx&);
        bool equal;
    } rows[] = {
        {"character set", [](tagDatCharFormatEx& r) { r.bCharSet = 77; }, true},
        {"underline words", [](tagDatCharFormatEx& r) { r.wUnderlineStyle = 3, r.wUnderlineDouble = 1; }, true},
        {"guards", [](tagDatCharFormatEx& r) { r.bDontChangeSymbolBullet = r.bPlainInSymbolFont = 1; }, true},
        {"bullet", [](tagDatCharFormatEx& r) { r.chBullet = 'o', strcpy(r.szBulletFaceName, "Symbol"); }, true},
        {"undefined effects", [](tagDatCharFormatEx& r) { r.dwUndefinedEffects ^= 0x2; }, false},
        {"mask", [](tagDatCharFormatEx& r) { r.dwMask ^= 0x8; }, false},
        {"effects", [](tagDatCharFormatEx& r) { r.dwEffects ^= 0x8; }, false},
        {"height", [](tagDatCharFormatEx& r) { r.yHeight = -321; }, false},
        {"offset", [](tagDatCharFormatEx& r) { r.yOffset = 1; }, false},
        {"colour", [](tagDatCharFormatEx& r) { r.crTextColor = 1; }, false},
        {"pitch and family", [](tagDatCharFormatEx& r) { r.bPitchAndFamily = 1; }, false},
        {"face in another case", [](tagDatCharFormatEx& r) { strcpy(r.szFaceName, "WINGDINGS"); }, false},
    };
    for (const Row& r : rows) {
        RecordProbe a(FullFormat()), b(FullFormat());
        r.change(b.Rec());
        EXPECT_EQ(a == b, r.equal ? 1 : 0) << r.what;
        EXPECT_EQ(b == a, r.equal ? 1 : 0) << r.what;
    }
    // Faces filling the whole field compare without running past it.
    RecordProbe a, b;
    a.Rec().dwMask = b.Rec().dwMask = 0x20000000;
    memset(a.Rec().szFaceName, 'A', 32);
    memset(b.Rec().szFaceName, 'A', 32);
    b.Rec().bReserved1[0] = 'B';
    EXPECT_EQ(a == b, 1);
}

TEST(CharFormatEx98, GuardsAndTheDominantBulletLieInTheirFields) {
    RecordProbe f;
    f.SetDontChangeSymbol(1, 0, 1);
    EXPECT_EQ(f.Rec().bDontChangeSymbolBullet, 1);
    EXPECT_EQ(f.Rec().bDontChangeSymbol, 0);
    EXPECT_EQ(f.Rec().bPlainInSymbolFont, 1);
    EXPECT_EQ(f.GuardBullet(), 1);
    EXPECT_EQ(f.GuardSymbol(), 0);
    f.SetDominantNotSymbol(1);
    EXPECT_EQ(f.Rec().bDominatFontIsNotSymbol, 1);
    EXPECT_EQ(f.DominantNotSymbol(), 1);

    strcpy(f.Rec().szBulletFaceName, "Wingdings");
    f.Rec().chBullet = (char)0xA7;
    CString face("old");
    char ch = 0;
    f.GetDominantBulletChar(&face, &ch);
    EXPECT_EQ(face, "Wingdings");
    EXPECT_EQ((BYTE)ch, 0xA7);
    memset(f.Rec().szBulletFaceName, 'W', 32);
    f.GetDominantBulletChar(&face, nullptr);
    EXPECT_EQ(face.GetLength(), 32);
    f.GetDominantBulletChar(nullptr, &ch);

    // Mixed symbols count only while the face reads as mixed.
    EXPECT_EQ(f.HasMixedSymbol(), 0);
    f.Rec().bMixedSymbol = 1;
    EXPECT_EQ(f.HasMixedSymbol(), 1);
    f.SetFaceName(CTriStateString(CString("Arial")), 0);
    EXPECT_EQ(f.HasMixedSymbol(), 0);
}

TEST(CharFormatEx98Array, HoldsDefaultFormatsAndRefusesIndexesOutsideIt) {
    CCharFormatEx98Array table(3);
    ASSERT_EQ(table.GetSize(), 3);
    EXPECT_EQ(table.GetAt(2).GetMask(), 0u);
    CCharFormatEx98 bold;
    bold.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL(TRUE));
    table.SetAt(1, bold);
    EXPECT_EQ(table[1].IsBold(), 1);
    const CCharFormatEx98Array& constant = table;
    EXPECT_EQ(constant.GetAt(1).IsBold(), 1);
    table[0].SetHeight(CTriStateInt(200));
    EXPECT_EQ(table.GetAt(0).GetHeight().GetValue(), 200);
    EXPECT_EQ(CCharFormatEx98Array(0).GetSize(), 0);

    auto refuses = [](auto call) {
        try {
            call();
        } catch (CInvalidArgException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refuses([&] { table.GetAt(3); }));
    EXPECT_TRUE(refuses([&] { constant.GetAt(-1); }));
    EXPECT_TRUE(refuses([&] { table[3]; }));
    EXPECT_TRUE(refuses([&] { table.SetAt(-1, bold); }));
    EXPECT_TRUE(refuses([&] { CCharFormatEx98Array negative(-1); }));
    EXPECT_TRUE(CCharFormatEx98Array(1).IsKindOf(RUNTIME_CLASS(CCharFormatEx98Array)));
    EXPECT_TRUE(bold.IsKindOf(RUNTIME_CLASS(CCharFormatEx98)));
}

}  // namespace
