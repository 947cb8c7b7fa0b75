// Paragraph format values: tri-state accessors over the record's mask,
// record assignment, tab positions and paragraph effects.
#include <KvParaFormat.h>
#include <KvParaFormat2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using P = CKvParaFormat2;

// An undefined attribute still returns a value (left, none), so callers must ask IsDefined to tell
// it from one that was set. The sizes 188 and 156 are those of the version 2 and version 1
// records.
TEST(KvParaFormat2, ADefaultFormatIsClearedAndUndefined) {
    P f;
    EXPECT_EQ(f.GetPARAFORMAT2().cbSize, 188u);
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_FALSE(f.GetAlignment2().IsDefined());
    EXPECT_EQ(f.GetAlignment2().GetValue(), P::ALIGNMENT2_LEFT);
    EXPECT_FALSE(f.GetNumbering().IsDefined());
    EXPECT_EQ(f.GetNumbering().GetValue(), P::NUMBERING2_NONE);
    EXPECT_FALSE(f.GetTabCount().IsDefined());
    EXPECT_FALSE(f.GetEffect(P::EFFECT2_KEEP).IsDefined());
    CKvParaFormat f1;
    EXPECT_EQ(f1.GetPARAFORMAT().cbSize, 156u);
    EXPECT_EQ(f1.GetAlignment().GetValue(), CKvParaFormat::ALIGNMENT_LEFT);
}

// One accessor pair with its mask bit. The values given and readBack differ where the field cannot
// hold the input: 40 tabs are cut to 32, style 0xFFFF comes back as -1 from a signed 16-bit field,
// and shading weight 0x10010 keeps its low 16 bits, 0x10.
struct ParaIntAttribute {
    const char* name;
    DWORD bit;
    std::function<CTriStateInt(const P&)> get;
    std::function<void(P&, const CTriStateInt&)> set;
    int given;
    int readBack;
};

TEST(KvParaFormat2, IntegerAttributesFollowTheirMaskBit) {
    const ParaIntAttribute rows[] = {
        {"start indent", PFM_OFFSETINDENT, &P::GetDXStartIndent, &P::SetDXStartIndent, 720, 720},
        {"right indent", PFM_RIGHTINDENT, &P::GetRightIndent, &P::SetRightIndent, -100, -100},
        {"offset", PFM_OFFSET, &P::GetOffset, &P::SetOffset, 360, 360},
        {"tab count", PFM_TABSTOPS, &P::GetTabCount, &P::SetTabCount, 40, 32},
        {"space before", PFM_SPACEBEFORE, &P::GetDYSpaceBefore, &P::SetDYSpaceBefore, 120, 120},
        {"space after", PFM_SPACEAFTER, &P::GetDYSpaceAfter, &P::SetDYSpaceAfter, 240, 240},
        {"line spacing", PFM_LINESPACING, &P::GetDYLineSpacing, &P::SetDYLineSpacing, 276, 276},
        {"style", PFM_STYLE, &P::GetStyle, &P::SetStyle, 0xFFFF, -1},
        {"shading weight", PFM_SHADING, &P::GetShadingWeight, &P::SetShadingWeight, 0x10010, 0x10},
        {"numbering start", PFM_NUMBERINGSTART, &P::GetNumberingStart, &P::SetNumberingStart, 3, 3},
        {"numbering style", PFM_NUMBERINGSTYLE, &P::GetNumberingStyle, &P::SetNumberingStyle, 0x200, 0x200},
        {"numbering tab", PFM_NUMBERINGTAB, &P::GetNumberingTab, &P::SetNumberingTab, 360, 360},
        {"border space", PFM_BORDER, &P::GetBorderSpace, &P::SetBorderSpace, 0xFFFF, 0xFFFF},
    };
    for (const ParaIntAttribute& r : rows) {
        P f;
        // The alignment is a bystander: a setter that assigned the mask instead of adding or
        // removing its own bit would lose PFM_ALIGNMENT.
        f.SetAlignment2(P::CTriState_ALIGNMENT2(P::ALIGNMENT2_CENTER));  // must stay
        r.set(f, CTriStateInt(r.given));
        EXPECT_EQ(f.GetMask(), r.bit | PFM_ALIGNMENT) << r.name;
        EXPECT_TRUE(r.get(f).IsDefined()) << r.name;
        EXPECT_EQ(r.get(f).GetValue(), r.readBack) << r.name;
        // Setting an undefined value takes the mask bit away again, and the getter then reads 0
        // rather than the old number.
        r.set(f, CTriStateInt());
        EXPECT_EQ(f.GetMask(), (DWORD)PFM_ALIGNMENT) << r.name;
        EXPECT_EQ(r.get(f).GetValue(), 0) << r.name;
    }
}

TEST(KvParaFormat2, TheStartIndentTravelsUnderTheOffsetIndentBit) {
    P f;
    f.SetDXStartIndent(CTriStateInt(720));
    EXPECT_EQ(f.GetMask(), (DWORD)PFM_OFFSETINDENT);
    PARAFORMAT2 pf = {};
    pf.cbSize = sizeof pf;
    // The record holds 500 but marks it with the other start indent bit, which the getter does not
    // look at, so the indent reads as undefined.
    pf.dwMask = PFM_STARTINDENT;
    pf.dxStartIndent = 500;
    EXPECT_FALSE(P(pf).GetDXStartIndent().IsDefined());
}

TEST(KvParaFormat2, TheTwoNumberingsReadTheSameField) {
    PARAFORMAT2 pf = {};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_NUMBERING;
    pf.wNumbering = 2;
    P f(pf);
    // GetNumbering is chosen by the static type: through the base reference the 2 reads as none,
    // though defined, while the derived version returns 2.
    const CKvParaFormatBase& base = f;
    EXPECT_EQ(base.GetNumbering().GetValue(), CKvParaFormatBase::NUMBERING1_NONE);
    EXPECT_TRUE(base.GetNumbering().IsDefined());
    EXPECT_EQ((int)f.GetNumbering().GetValue(), 2);
    // The first setter stores the unknown value 5 as 1, whereas the second one below stores 3 as
    // given.
    f.SetNumbering1(CKvParaFormatBase::CTriState_NUMBERING1((CKvParaFormatBase::NUMBERING1)5));
    EXPECT_EQ(f.GetPARAFORMAT2().wNumbering, 1);
    f.SetNumbering2(P::CTriState_NUMBERING2((P::NUMBERING2)3));
    EXPECT_EQ(f.GetPARAFORMAT2().wNumbering, 3);
    // Undefining through the first setter also wipes the 3 that the second one wrote, since both
    // share one field and one mask bit.
    f.SetNumbering1(CKvParaFormatBase::CTriState_NUMBERING1());
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_EQ(f.GetPARAFORMAT2().wNumbering, 0);
}

TEST(KvParaFormat2, AlignmentsIncludeJustified) {
    P f;
    f.SetAlignment2(CTriState_ALIGNMENT2(P::ALIGNMENT2_JUSTIFY));
    EXPECT_EQ(f.GetPARAFORMAT2().wAlignment, PFA_JUSTIFY);
    EXPECT_EQ(f.GetAlignment2().GetValue(), P::ALIGNMENT2_JUSTIFY);
    CKvParaFormat f1;
    f1.SetAlignment(CTriState_ALIGNMENT(CKvParaFormat::ALIGNMENT_RIGHT));
    EXPECT_EQ(f1.GetPARAFORMAT().dwMask, (DWORD)PFM_ALIGNMENT);
    EXPECT_EQ(f1.GetPARAFORMAT().wAlignment, PFA_RIGHT);
}

// The tab count has to be defined before the positions, because it decides which indexes can be
// used.
TEST(KvParaFormat2, TabPositionsLieWithinTheDefinedCount) {
    P f;
    f.SetTab(0, 100);
    EXPECT_EQ(f.GetTab(0), 0) << "no count, no tabs";
    f.SetTabCount(CTriStateInt(3));
    for (int i = 0; i < 3; ++i)
        f.SetTab(i, 720 * (i + 1));
    // Indexes 5 and -1 fall outside the count of 3, so these writes are dropped; the array itself
    // is checked below, not just the getter.
    f.SetTab(5, 999);
    f.SetTab(-1, 999);
    EXPECT_EQ(f.GetTab(2), 2160);
    EXPECT_EQ(f.GetTab(5), 0);
    EXPECT_EQ(f.GetTab(-1), 0);
    EXPECT_EQ(f.GetPARAFORMAT2().rgxTabs[5], 0);
    EXPECT_EQ(f.GetMask(), (DWORD)PFM_TABSTOPS) << "positions leave the mask alone";

    // A record from outside that claims more tabs than it holds reads no
    // further than its array.
    PARAFORMAT2 pf = {};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = 100;
    P wide(pf);
    // Index 40 is below the claimed count of 100 but past the 32 entries of the array, so a check
    // against the count alone would read beyond it.
    EXPECT_EQ(wide.GetTab(40), 0);
}

// Each mask bit is the effect bit shifted left by 16: 0x0040 for no hyphenation becomes
// 0x00400000.
TEST(KvParaFormat2, EffectsSetTheirMaskAndEffectBits) {
    struct Row {
        P::EFFECT2 key;
        DWORD mask;
        WORD effect;
    } rows[] = {
        {P::EFFECT2_DONOTHYPHEN, 0x00400000, 0x0040}, {P::EFFECT2_KEEP, 0x00020000, 0x0002},
        {P::EFFECT2_KEEPNEXT, 0x00040000, 0x0004},    {P::EFFECT2_NOLINENUMBER, 0x00100000, 0x0010},
        {P::EFFECT2_NOWIDOWCONTROL, 0x00200000, 0x0020}, {P::EFFECT2_PAGEBREAKBEFORE, 0x00080000, 0x0008},
        {P::EFFECT2_RTLPARA, 0x00010000, 0x0001},     {P::EFFECT2_SIDEBYSIDE, 0x00800000, 0x0080},
        {P::EFFECT2_TABLE, 0x40000000, 0x4000},
    };
    for (const Row& r : rows) {
        P f;
        f.SetAlignment2(CTriState_ALIGNMENT2(P::ALIGNMENT2_RIGHT));
        f.SetEffect(r.key, CTriStateBOOL(TRUE));
        EXPECT_EQ(f.GetMask(), r.mask | PFM_ALIGNMENT) << r.key;
        EXPECT_EQ(f.GetPARAFORMAT2().wEffects, r.effect) << r.key;
        // The value of an effect that is on is its own bit, for example 64 for 0x0040, so compare
        // it with zero and not with TRUE.
        EXPECT_EQ(f.GetEffect(r.key).GetValue(), r.effect) << r.key;
        // FALSE means defined and off: the effect bit goes but the mask bit stays. Only the
        // undefined value further down removes the mask bit.
        f.SetEffect(r.key, CTriStateBOOL(FALSE));
        EXPECT_TRUE(f.GetEffect(r.key).IsDefined());
        EXPECT_EQ(f.GetPARAFORMAT2().wEffects, 0);
        f.SetEffect(r.key, CTriStateBOOL());
        EXPECT_EQ(f.GetMask(), (DWORD)PFM_ALIGNMENT) << r.key;
    }
    P f;
    // Keys without an effect, here none, 10 and -1, change nothing when set and read as undefined.
    f.SetEffect(P::EFFECT2_NONE, CTriStateBOOL(TRUE));
    f.SetEffect((P::EFFECT2)10, CTriStateBOOL(TRUE));
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_FALSE(f.GetEffect((P::EFFECT2)10).IsDefined());
    EXPECT_FALSE(f.GetEffect((P::EFFECT2)-1).IsDefined());
}

// These setters write the field only. The matching mask bits come with the shading weight, border
// space and line spacing setters in the table above, so a caller who wants the fields applied must
// set those too.
TEST(KvParaFormat2, PlainFieldsLeaveTheMaskAlone) {
    P f;
    f.SetShadingStyle(0x10005);
    f.SetBorders(0x0F);
    f.SetBorderWidth(20);
    // The rule is a single byte, so 0x105 keeps 5; the shading style keeps 16 bits, so 0x10005
    // also gives 5.
    f.SetLineSpacingRule(0x105);
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_EQ(f.GetShadingStyle(), 5);
    EXPECT_EQ(f.GetBorders(), 0x0F);
    EXPECT_EQ(f.GetBorderWidth(), 20);
    EXPECT_EQ(f.GetLineSpacingRule(), 5);
}

TEST(KvParaFormat2, AssigningAVersionOneRecordKeepsItsSize) {
    PARAFORMAT pf;
    memset(&pf, 0x5C, sizeof pf);
    pf.cbSize = sizeof pf;
    P f;
    // This field lies past the 156 bytes of a version 1 record, so the assignment must zero it;
    // the loop over the tail would find a leftover 99.
    f.SetDYSpaceAfter(CTriStateInt(99));
    f = pf;
    EXPECT_EQ(f.GetPARAFORMAT2().cbSize, 156u);
    EXPECT_EQ(memcmp(&f.GetPARAFORMAT2(), &pf, sizeof pf), 0);
    const BYTE* raw = reinterpret_cast<const BYTE*>(&f.GetPARAFORMAT2());
    for (size_t i = sizeof pf; i < sizeof(PARAFORMAT2); ++i)
        EXPECT_EQ(raw[i], 0) << i;

    PARAFORMAT2 big;
    memset(&big, 0x11, sizeof big);
    // The claimed size of 4000 is kept as a value, but the copy stops at the real 188 bytes.
    big.cbSize = 4000;
    P g(big);
    EXPECT_EQ(memcmp(&g.GetPARAFORMAT2(), &big, sizeof big), 0) << "never more than the record";
    P h;
    h = g;
    EXPECT_EQ(memcmp(&h.GetPARAFORMAT2(), &big, sizeof big), 0);
    // Clear also restores the size, which would otherwise remain 4000.
    h.Clear();
    EXPECT_EQ(h.GetPARAFORMAT2().cbSize, 188u);

    CKvParaFormat one(pf);
    EXPECT_EQ(memcmp(&one.GetPARAFORMAT(), &pf, sizeof pf), 0);
}

}  // namespace
