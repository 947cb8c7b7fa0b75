// Character format values: the tri-state accessors over the record's mask,
// the automatic colours, effects, face names, record assignment and the
// effect names of the library's string table.
#include <KvCharFormat.h>
#include <KvCharFormat2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Gives the raw bytes for checks by offset. The pointer leads into the record passed in and is
// valid as long as that record lives.
const BYTE* Bytes(const CHARFORMAT2A& cf) { return reinterpret_cast<const BYTE*>(&cf); }

TEST(KvCharFormat2, ADefaultFormatHasEveryAttributeUndefined) {
    CKvCharFormat2 f;
    EXPECT_EQ(f.GetCHARFORMAT2().cbSize, 84u);
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_FALSE(f.GetHeight().IsDefined());
    // An undefined attribute reads as zero or as an empty string, so a value of 0 alone doesn't
    // tell the two apart; callers must ask IsDefined.
    EXPECT_EQ(f.GetHeight().GetValue(), 0);
    EXPECT_FALSE(f.GetFaceName().IsDefined());
    EXPECT_EQ(f.GetFaceName().GetString(), "");
    EXPECT_FALSE(f.GetTextColor().IsDefined());
    EXPECT_FALSE(f.GetBackColor().IsDefined());
    EXPECT_FALSE(f.GetUnderlineType().IsDefined());
    EXPECT_FALSE(f.GetBold().IsDefined());
    EXPECT_FALSE(f.GetAllCaps().IsDefined());
    // Starts behind the 4-byte size field, the one part of a default record that isn't zero.
    for (int i = 4; i < 84; ++i)
        EXPECT_EQ(Bytes(f.GetCHARFORMAT2())[i], 0) << "byte " << i;
    CKvCharFormat f1;
    EXPECT_EQ(f1.GetCHARFORMAT().cbSize, 60u);
    EXPECT_EQ(f1.GetCHARFORMAT().dwMask, 0u);
}

// One integer attribute: its mask bit, where it lies in the record and how
// wide it is, and what a set value reads back as (cut to the field's width,
// signed or not).
struct IntAttribute {
    const char* name;
    DWORD bit;
    // Counted from the start of the record; in the saved form the same field lies 4 bytes further
    // on.
    size_t offset;
    size_t width;
    std::function<CTriStateInt(const CKvCharFormat2&)> get;
    std::function<void(CKvCharFormat2&, const CTriStateInt&)> set;
    // A value too wide for its field loses its upper bits without an error: 300 in one byte is 300
    // - 256 = 44, and 0x106 becomes 6. The sign depends on the field: 0xFFFE as a style reads back
    // as -2, while -1 as a weight reads back as 0xFFFF.
    int given;
    int readBack;
};

TEST(KvCharFormat2, IntegerAttributesFollowTheirMaskBitAndFieldWidth) {
    const IntAttribute rows[] = {
        {"height", CFM_SIZE, 12, 4, &CKvCharFormat2::GetHeight, &CKvCharFormat2::SetHeight, -240, -240},
        {"offset", CFM_OFFSET, 16, 4, &CKvCharFormat2::GetOffset, &CKvCharFormat2::SetOffset, -60, -60},
        {"charset", CFM_CHARSET, 24, 1, &CKvCharFormat2::GetCharSet, &CKvCharFormat2::SetCharSet, 300, 44},
        {"weight", CFM_WEIGHT, 60, 2, &CKvCharFormat2::GetWeight, &CKvCharFormat2::SetWeight, 0x10000 + 700, 700},
        {"weight unsigned", CFM_WEIGHT, 60, 2, &CKvCharFormat2::GetWeight, &CKvCharFormat2::SetWeight, -1, 0xFFFF},
        {"spacing", CFM_SPACING, 62, 2, &CKvCharFormat2::GetSpacing, &CKvCharFormat2::SetSpacing, -20, -20},
        {"lcid", CFM_LCID, 68, 4, &CKvCharFormat2::GetLCID, &CKvCharFormat2::SetLCID, 0x0409, 0x0409},
        {"style", CFM_STYLE, 76, 2, &CKvCharFormat2::GetStyle, &CKvCharFormat2::SetStyle, 0xFFFE, -2},
        {"kerning", CFM_KERNING, 78, 2, &CKvCharFormat2::GetKerning, &CKvCharFormat2::SetKerning, 24, 24},
        {"animation", CFM_ANIMATION, 81, 1, &CKvCharFormat2::GetAnimation, &CKvCharFormat2::SetAnimation, 0x106, 6},
        {"revauthor", CFM_REVAUTHOR, 82, 1, &CKvCharFormat2::GetRevAuthor, &CKvCharFormat2::SetRevAuthor, 3, 3},
    };
    for (const IntAttribute& r : rows) {
        CKvCharFormat2 f;
        f.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));  // an unrelated bit that must stay
        r.set(f, CTriStateInt(r.given));
        EXPECT_EQ(f.GetMask(), r.bit | CFM_BOLD) << r.name;
        CTriStateInt read = r.get(f);
        EXPECT_TRUE(read.IsDefined()) << r.name;
        EXPECT_EQ(read.GetValue(), r.readBack) << r.name;
        // Setting an undefined value clears the mask bit and also zeroes the field, so no old
        // number stays behind in the bytes that are saved or compared. The loop below checks the
        // field across its full width.
        r.set(f, CTriStateInt());
        EXPECT_EQ(f.GetMask(), (DWORD)CFM_BOLD) << r.name;
        EXPECT_FALSE(r.get(f).IsDefined()) << r.name;
        for (size_t i = 0; i < r.width; ++i)
            EXPECT_EQ(Bytes(f.GetCHARFORMAT2())[r.offset + i], 0) << r.name << " byte " << i;
    }
}

TEST(KvCharFormat2, TheAutomaticColoursKeepTheirBitAndReadBackAsAutomatic) {
    CKvCharFormat2 f;
    f.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    f.SetBackColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    // A reference into f, not a copy, so it follows later changes. The comparison with copy must
    // therefore come before f gets its red text.
    const CHARFORMAT2A& cf = f.GetCHARFORMAT2();
    EXPECT_EQ(cf.dwMask, (DWORD)(CFM_COLOR | CFM_BACKCOLOR));
    EXPECT_EQ(cf.dwEffects, (DWORD)(CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR));
    // The system colours are fixed, so the bytes a file gets never depend
    // on the machine: black text on a white window.
    EXPECT_EQ(cf.crTextColor, RGB(0, 0, 0));
    EXPECT_EQ(cf.crBackColor, RGB(255, 255, 255));
    EXPECT_EQ((COLORREF)f.GetTextColor().GetValue(), (COLORREF)-1);
    EXPECT_EQ((COLORREF)f.GetBackColor().GetValue(), (COLORREF)-1);

    // A value that is read and written back through the accessors (what a
    // dialog does on OK when the user picked no colour) stays automatic,
    // not a defined white or black.
    CKvCharFormat2 copy;
    // The getter hands over -1 and the setter has to turn that into the effect bit and the fixed
    // colour again. The comparison of the whole records shows that nothing is lost on the way.
    copy.SetTextColor(f.GetTextColor());
    copy.SetBackColor(f.GetBackColor());
    EXPECT_EQ(memcmp(&copy.GetCHARFORMAT2(), &cf, sizeof cf), 0);

    f.SetTextColor(CTriStateCOLORREF(RGB(255, 0, 0)));
    // A real colour must take the automatic bit away; while that bit is set, the colour reads back
    // as -1 whatever the field holds.
    EXPECT_EQ(f.GetCHARFORMAT2().dwEffects & CFE_AUTOCOLOR, 0u);
    EXPECT_EQ((COLORREF)f.GetTextColor().GetValue(), RGB(255, 0, 0));
    // Undefining the background removes its mask bit, its automatic bit and the stored white. The
    // text colour beside it stays defined.
    f.SetBackColor(CTriStateCOLORREF());
    EXPECT_EQ(f.GetCHARFORMAT2().dwMask, (DWORD)CFM_COLOR);
    EXPECT_EQ(f.GetCHARFORMAT2().dwEffects, 0u);
    EXPECT_EQ(f.GetCHARFORMAT2().crBackColor, 0u);
}

TEST(KvCharFormat2, EffectsSetAndClearTheirOwnMaskAndEffectBits) {
    struct Row {
        int key;
        // The two enumerations are separate sets of keys, so a number alone doesn't say which one
        // is meant. This flag picks the pair of accessors in the two lambdas below.
        bool second;  // an EFFECT2 key
        DWORD mask;
        DWORD effect;
    } rows[] = {
        {CKvCharFormatBase::EFFECT_BOLD, false, CFM_BOLD, CFE_BOLD},
        {CKvCharFormatBase::EFFECT_DISABLED, false, CFM_DISABLED, CFE_DISABLED},
        {CKvCharFormatBase::EFFECT_ITALIC, false, CFM_ITALIC, CFE_ITALIC},
        {CKvCharFormatBase::EFFECT_STRIKEOUT, false, CFM_STRIKEOUT, CFE_STRIKEOUT},
        {CKvCharFormatBase::EFFECT_UNDERLINE, false, CFM_UNDERLINE, CFE_UNDERLINE},
        {CKvCharFormatBase::EFFECT_PROTECTED, false, CFM_PROTECTED, CFE_PROTECTED},
        {CKvCharFormat2::EFFECT2_ALLCAPS, true, CFM_ALLCAPS, CFE_ALLCAPS},
        {CKvCharFormat2::EFFECT2_EMBOSS, true, CFM_EMBOSS, CFE_EMBOSS},
        {CKvCharFormat2::EFFECT2_HIDDEN, true, CFM_HIDDEN, CFE_HIDDEN},
        {CKvCharFormat2::EFFECT2_IMPRINT, true, CFM_IMPRINT, CFE_IMPRINT},
        {CKvCharFormat2::EFFECT2_LINK, true, CFM_LINK, CFE_LINK},
        {CKvCharFormat2::EFFECT2_OUTLINE, true, CFM_OUTLINE, CFE_OUTLINE},
        {CKvCharFormat2::EFFECT2_REVISED, true, CFM_REVISED, CFE_REVISED},
        {CKvCharFormat2::EFFECT2_SHADOW, true, CFM_SHADOW, CFE_SHADOW},
        {CKvCharFormat2::EFFECT2_SMALLCAPS, true, CFM_SMALLCAPS, CFE_SMALLCAPS},
        {CKvCharFormat2::EFFECT2_SUBSCRIPT, true, CFM_SUBSCRIPT, CFE_SUBSCRIPT},
        {CKvCharFormat2::EFFECT2_SUPERSCRIPT, true, CFM_SUPERSCRIPT, CFE_SUPERSCRIPT},
    };
    for (const Row& r : rows) {
        CKvCharFormat2 f;
        auto set = [&](const CTriStateBOOL& v) {
            if (r.second) f.SetEffect2((CKvCharFormat2::EFFECT2)r.key, v);
            else f.SetEffect((CKvCharFormatBase::EFFECT)r.key, v);
        };
        auto get = [&] {
            return r.second ? f.GetEffect2((CKvCharFormat2::EFFECT2)r.key)
                            : f.GetEffect((CKvCharFormatBase::EFFECT)r.key);
        };
        set(CTriStateBOOL(TRUE));
        EXPECT_EQ(f.GetMask(), r.mask) << r.key;
        EXPECT_EQ(f.GetCHARFORMAT2().dwEffects, r.effect) << r.key;
        EXPECT_TRUE(get().IsDefined());
        EXPECT_EQ((DWORD)get().GetValue(), r.effect) << "the effect bit itself, not 1";
        set(CTriStateBOOL(FALSE));
        // Off is a defined state: the mask bit stays and the effect bit goes. Undefined, checked
        // last, clears both, and the effect is switched on just before so that there is a bit to
        // clear.
        EXPECT_EQ(f.GetMask(), r.mask);
        EXPECT_EQ(f.GetCHARFORMAT2().dwEffects, 0u);
        EXPECT_TRUE(get().IsDefined());
        EXPECT_EQ(get().GetValue(), 0);
        set(CTriStateBOOL(TRUE));
        set(CTriStateBOOL());
        EXPECT_EQ(f.GetMask(), 0u) << r.key;
        EXPECT_EQ(f.GetCHARFORMAT2().dwEffects, 0u) << r.key;
    }
}

TEST(KvCharFormat2, SubscriptAndSuperscriptShareTheirMaskButNotTheirBits) {
    CKvCharFormat2 f;
    f.SetEffect2(CKvCharFormat2::EFFECT2_SUBSCRIPT, CTriStateBOOL(TRUE));
    f.SetEffect2(CKvCharFormat2::EFFECT2_SUPERSCRIPT, CTriStateBOOL(TRUE));
    // Both keys use this one mask of two bits. Each has an effect bit of its own, and switching on
    // the second must leave the first alone, so the record can hold both at once.
    EXPECT_EQ(f.GetMask(), 0x30000u);
    EXPECT_EQ(f.GetCHARFORMAT2().dwEffects, (DWORD)(CFE_SUBSCRIPT | CFE_SUPERSCRIPT));
    EXPECT_NE(f.GetEffect2(CKvCharFormat2::EFFECT2_SUBSCRIPT).GetValue(), 0);
    EXPECT_NE(f.GetEffect2(CKvCharFormat2::EFFECT2_SUPERSCRIPT).GetValue(), 0);
}

TEST(KvCharFormat2, KeysWithoutARowReadUndefinedAndWriteNothing) {
    CKvCharFormat2 f;
    // Gives the record a mask bit and a value, so the comparison would also notice a call that
    // cleared something.
    f.SetHeight(CTriStateInt(200));
    CHARFORMAT2A before = f.GetCHARFORMAT2();
    f.SetEffect((CKvCharFormatBase::EFFECT)7, CTriStateBOOL(TRUE));
    f.SetEffect(CKvCharFormatBase::EFFECT_NONE, CTriStateBOOL(TRUE));
    // The keys are cast from numbers outside the table or, with EFFECT_NONE, name no effect. They
    // must be checked before the table is used; reads with such keys come back undefined.
    f.SetEffect2((CKvCharFormat2::EFFECT2)12, CTriStateBOOL(TRUE));
    EXPECT_EQ(memcmp(&before, &f.GetCHARFORMAT2(), sizeof before), 0);
    EXPECT_FALSE(f.GetEffect((CKvCharFormatBase::EFFECT)7).IsDefined());
    EXPECT_FALSE(f.GetEffect2((CKvCharFormat2::EFFECT2)-1).IsDefined());
}

TEST(KvCharFormat2, FaceNamesAreCutTo31CharactersAndZeroFilled) {
    CKvCharFormat2 f;
    const std::string forty(40, 'F');
    f.SetFaceName(CTriStateString(CString(forty.c_str())));
    // The field has 32 bytes: of the 40 letters, 31 are kept and the byte at index 31 ends the
    // string.
    EXPECT_EQ(std::string((LPCSTR)f.GetFaceName().GetString()), forty.substr(0, 31));
    EXPECT_EQ(f.GetCHARFORMAT2().szFaceName[31], '\0');

    // A short name after a long one: the rest of the field must be zeroed, or letters of the old
    // name would stay behind "Arial" and end up in saved files.
    f.SetFaceName(CTriStateString(CString("Arial")));
    EXPECT_EQ(f.GetFaceName().GetString(), "Arial");
    for (int i = 5; i < 32; ++i)
        EXPECT_EQ(f.GetCHARFORMAT2().szFaceName[i], '\0') << i;

    f.SetFaceName(CTriStateString(CString()));
    EXPECT_TRUE(f.GetFaceName().IsDefined()) << "an empty name is still defined";

    // An undefined name clears the mask bit, unlike the empty name before it, which keeps it.
    f.SetFaceName(CTriStateString());
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_FALSE(f.GetFaceName().IsDefined());

    // A record from outside whose name fills all 32 bytes reads no further.
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE;
    // Fills the field without a terminator. The getter must stop at the end of the field by
    // itself, which gives exactly 32 characters.
    memset(cf.szFaceName, 'x', sizeof cf.szFaceName);
    EXPECT_EQ(CKvCharFormat2(cf).GetFaceName().GetString().GetLength(), 32);
}

TEST(KvCharFormat2, PitchAndFamilyIsAPlainByte) {
    CKvCharFormat2 f;
    f.SetPitchAndFamily(0x22);
    EXPECT_EQ(f.GetPitchAndFamily(), 0x22);
    // The byte has no mask bit, so it can't be undefined; 0 may mean unset as well as a value of
    // 0.
    EXPECT_EQ(f.GetMask(), 0u);
}

TEST(KvCharFormat2, AssigningAShorterRecordKeepsItsSizeAndAZeroTail) {
    CHARFORMAT2A source;
    memset(&source, 0xAB, sizeof source);
    // The size field decides how much is taken over. The source holds 0xAB up to its end, so zeros
    // from byte 60 on show that nothing past the stated size was copied.
    source.cbSize = 60;
    CKvCharFormat2 f(source);
    EXPECT_EQ(f.GetCHARFORMAT2().cbSize, 60u);
    // Compares the 56 bytes between the size field and byte 60.
    EXPECT_EQ(memcmp(Bytes(f.GetCHARFORMAT2()) + 4, Bytes(source) + 4, 56), 0);
    for (int i = 60; i < 84; ++i)
        EXPECT_EQ(Bytes(f.GetCHARFORMAT2())[i], 0) << i;

    CHARFORMAT2A out;
    // Filled with a pattern first, so zeros in the tail must have been written by the call and not
    // been there before.
    memset(&out, 0xCD, sizeof out);
    f.GetCHARFORMAT2(&out);
    EXPECT_EQ(out.cbSize, 60u);
    for (int i = 60; i < 84; ++i)
        EXPECT_EQ(Bytes(out)[i], 0) << i;

    // A size field larger than the record copies the record and no more.
    source.cbSize = 1000;
    // The copy stops at 84 bytes, but the size field itself is taken over as 1000. That differs
    // from loading an archive, which cuts the size down to the record. Clear below puts 84 back.
    f = source;
    EXPECT_EQ(memcmp(&f.GetCHARFORMAT2(), &source, sizeof source), 0);

    CKvCharFormat2 copy(f);
    EXPECT_EQ(memcmp(&copy.GetCHARFORMAT2(), &source, sizeof source), 0);
    f.Clear();
    EXPECT_EQ(f.GetCHARFORMAT2().cbSize, 84u);
    EXPECT_EQ(f.GetMask(), 0u);
}

TEST(KvCharFormatBase, AWrapperEditsTheCallersRecord) {
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    // The wrapper works directly on the caller's record and keeps no copy, so each setter shows in
    // cf at once. The record has to live as long as the wrapper is used.
    CKvCharFormatBase wrapper(&cf);
    wrapper.SetHeight(CTriStateInt(240));
    wrapper.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(TRUE));
    EXPECT_EQ(cf.dwMask, (DWORD)(CFM_SIZE | CFM_ITALIC));
    EXPECT_EQ(cf.yHeight, 240);
    EXPECT_EQ(cf.dwEffects, (DWORD)CFE_ITALIC);
    EXPECT_EQ(wrapper.GetItalic().GetValue(), CFE_ITALIC);
}

TEST(KvCharFormat2, EffectNamesComeFromTheLibrarysStrings) {
    CKvCharFormat2 f;
    EXPECT_EQ(f.GetEffectName(CKvCharFormatBase::EFFECT_NONE), "None");
    EXPECT_EQ(f.GetEffectName(CKvCharFormatBase::EFFECT_PROTECTED), "Protected");
    // Numbers on both sides of the table give an empty name, so a caller can pass any key without
    // checking it first.
    EXPECT_EQ(f.GetEffectName((CKvCharFormatBase::EFFECT)9), "");
    EXPECT_EQ(f.GetEffectName((CKvCharFormatBase::EFFECT)-1), "");
    EXPECT_EQ(f.GetEffect2Name(CKvCharFormat2::EFFECT2_EMBOSS), "Enboss");
    EXPECT_EQ(f.GetEffect2Name(CKvCharFormat2::EFFECT2_SMALLCAPS), "Small Caps");
    EXPECT_EQ(f.GetEffect2Name(CKvCharFormat2::EFFECT2_SUPERSCRIPT), "Superscript");
    EXPECT_EQ(f.GetEffect2Name((CKvCharFormat2::EFFECT2)12), "");
}

TEST(KvCharFormat2, HasItsRunTimeClass) {
    CKvCharFormat2 f;
    // The class name comes from the run-time class information, which has to belong to this class
    // and not to a base class.
    EXPECT_STREQ(f.GetRuntimeClass()->m_lpszClassName, "CKvCharFormat2");
    EXPECT_TRUE(f.IsKindOf(RUNTIME_CLASS(CObject)));
}

}  // namespace
